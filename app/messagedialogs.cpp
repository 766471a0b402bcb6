/*
 * Builds the program's modal dialogs. TaskDialog shows a bold instruction, optional content and an
 * optional footer below a line, with one or two buttons. CrashNoticeDialog shows a crash title and
 * text, with buttons that open the report or its folder through Desktop. Both are assembled from
 * the helpers in the anonymous namespace: SignWidget paints the round sign, wrappedLabel makes
 * wrapped, selectable plain-text labels, separator draws a one-pixel line, and dialogButton makes
 * a button tagged with a role property.
 */
#include "app/messagedialogs.h"

#include "app/style.h"
#include "app/widgets.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vistarel::app {

namespace {

// A round sign: "i" in accent blue for information, "!" in red for errors.
class SignWidget : public QWidget
{
public:
    SignWidget(bool error, QWidget* parent)
        : QWidget(parent)
        , m_error(error)
    {
        // The fixed 32-pixel square is aligned to the top of the head row, beside the first line
        // of text.
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_error ? colour::kCloseHover : colour::kAccent);
        // The circle is inset by one pixel on each side so its antialiased edge stays inside the
        // widget.
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        QFont f = font();
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_error ? QStringLiteral("!") : QStringLiteral("i"));
    }

private:
    bool m_error;
};

QLabel* wrappedLabel(const QString& text, int pixelSize, bool bold, const QColor& colour,
                     QWidget* parent)
{
    QLabel* label = makeLabel(QString(), text, pixelSize, bold ? QFont::Bold : QFont::Normal,
                              colour, parent);
    label->setWordWrap(true);
    // Plain text shows characters such as < and & in a message as written rather than as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    // The Window colour combined with autofill paints the whole one-pixel frame in kRowLine.
    pal.setColor(QPalette::Window, colour::kRowLine);
    line->setPalette(pal);
    return line;
}

QPushButton* dialogButton(const QString& text, bool primary, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("role", primary ? "primary" : "secondary");
    button->setMinimumWidth(96);
    return button;
}

} // namespace

TaskDialog::TaskDialog(QWidget* parent, const lang::TaskDialogText& text, TaskDialogKind kind,
                       const QStringList& buttons)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vistarel"));
    setMinimumWidth(460);
    setMaximumWidth(640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new SignWidget(kind == TaskDialogKind::Error, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(wrappedLabel(text.instruction, 16, true, Qt::white, this));
    if (!text.content.isEmpty())
        texts->addWidget(wrappedLabel(text.content, 13, false, Qt::white, this));
    head->addLayout(texts, 1);
    layout->addLayout(head);

    if (!text.footer.isEmpty()) {
        layout->addSpacing(4);
        layout->addWidget(separator(this));
        layout->addWidget(wrappedLabel(text.footer, 12, false, colour::kDimText, this));
    }

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // When the list is empty, value(0, ...) falls back to OK. The first button accepts and is the
    // default, so Enter accepts.
    auto* ok = dialogButton(buttons.value(0, QStringLiteral("OK")), true, this);
    row->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setDefault(true);
    // A notice has nothing to cancel: OK alone.
    if (buttons.size() > 1) {
        // The second button rejects. Entries after the second are not shown.
        auto* cancel = dialogButton(buttons.at(1), false, this);
        row->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    layout->addLayout(row);
}

// The crash dialog always has three buttons. Only Close ends it, by accepting, while the other two
// leave it open.
CrashNoticeDialog::CrashNoticeDialog(QWidget* parent, const CrashNotice& notice, Desktop& desktop)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vistarel"));
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new SignWidget(true, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(wrappedLabel(notice.title, 16, true, Qt::white, this));
    texts->addWidget(wrappedLabel(notice.text, 13, false, Qt::white, this));
    head->addLayout(texts, 1);
    layout->addLayout(head);

    auto* row = new QHBoxLayout;
    auto* show = dialogButton(notice.showReport, false, this);
    auto* folder = dialogButton(notice.openFolder, false, this);
    auto* close = dialogButton(notice.close, true, this);
    row->addWidget(show);
    row->addWidget(folder);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    // The path is copied into the lambdas, but desktop is captured by reference, so it has to
    // outlive the dialog.
    const QString report = notice.reportPath;
    connect(show, &QPushButton::clicked, this,
            [&desktop, report] { desktop.openUrl(QUrl::fromLocalFile(report)); });
    connect(folder, &QPushButton::clicked, this, [&desktop, report] {
        // This button opens the folder that holds the report, not the report itself.
        desktop.openUrl(QUrl::fromLocalFile(QFileInfo(report).absolutePath()));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Close is the default, so Enter closes the notice.
    close->setDefault(true);
}

} // namespace vistarel::app
