/*
 * Builds the modeless motion editor: a title, a wrapped hint, the stretching MotionViewCanvas and
 * a right-aligned row of two buttons. edit loads the picture and the two views into the canvas and
 * then shows the panel in front. Apply hides the panel and reports the canvas's current start and
 * end views; cancel hides it and reports only that. The canvas does all the dragging and fitting,
 * and the panel only forwards the setup and reads the results.
 */
#include "app/motioneditorpanel.h"

#include "app/motionviewcanvas.h"
#include "app/style.h"
#include "app/widgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vistarel::app {

MotionEditorPanel::MotionEditorPanel(QWidget* parent)
    : OverlayPanel(QStringLiteral("RzPanelMotionEditor"), {720, 560}, colour::kPanel, parent)
    , m_canvas(new MotionViewCanvas(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    layout->addWidget(makeLabel(QStringLiteral("LabelMotionEditorTitle"),
                                QStringLiteral("Eigene Bewegung"), 18, QFont::Normal, Qt::white,
                                this));
    QLabel* info = makeLabel(QStringLiteral("LabelMotionEditorInfo"),
                             QStringLiteral("Ziehen Sie die Rahmen für den Anfang und das Ende der "
                                            "Bewegung an ihren Platz; an den Ecken ändern Sie "
                                            "ihre Größe."),
                             13, QFont::Normal, colour::kDimText, this);
    info->setWordWrap(true);
    layout->addWidget(info);
    // Stretch factor 1 gives the canvas all the height that the labels and buttons leave.
    layout->addWidget(m_canvas, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QAbstractButton* apply = makeButton(QStringLiteral("RzBmpButtonMotionEditorApply"),
                                        QStringLiteral("Übernehmen"), "primary", this);
    QAbstractButton* cancel = makeButton(QStringLiteral("RzBmpButtonMotionEditorCancel"),
                                         QStringLiteral("Abbrechen"), "secondary", this);
    // Both buttons get the same minimum width, and the stretch added before them pushes them to
    // the right.
    for (QAbstractButton* b : {apply, cancel}) {
        b->setMinimumWidth(120);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Hiding comes before the signal, so a receiver that reopens the panel through edit is not
    // hidden again afterwards.
    connect(apply, &QAbstractButton::clicked, this, [this] {
        hide();
        emit applied(m_canvas->startView(), m_canvas->endView());
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
}

void MotionEditorPanel::edit(const QImage& picture, QSizeF pictureSize, const QRectF& bounds,
                             double aspect, const QRectF& start, const QRectF& end)
{
    // The picture must come before the views, because setViews fits them against the bounds and
    // aspect set here; in the other order they would be fitted to the previous picture.
    m_canvas->setPicture(picture, pictureSize, bounds, aspect);
    m_canvas->setViews(start, end);
    showInFront();
}

void MotionEditorPanel::setLabels(const QString& start, const QString& end)
{
    m_canvas->setLabels(start, end);
}

} // namespace vistarel::app
