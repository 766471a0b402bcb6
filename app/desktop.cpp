/*
 * Uses Qt widgets to do what the window asks of the desktop, and turns the program's
 * "Description|*.ext" filter strings into Qt's dialog form. FileDialogTexts keeps a dialog's title
 * and filter as properties, which the language files overwrite. request() then builds the request
 * from whatever values they hold at that moment. Each WidgetDesktop call runs its dialog modally
 * as a local object and returns only after the dialog closes.
 */
#include "app/desktop.h"

#include "app/messagedialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace vistarel::app {

FileDialogTexts::FileDialogTexts(const QString& name, QString title, QString filter,
                                 QObject* parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_filter(std::move(filter))
{
    // Language files find these texts by this object name.
    setObjectName(name);
}

FileDialogRequest FileDialogTexts::request(FileDialogMode mode, const QString& initialPath) const
{
    // Reads the members at call time, so a language change made after construction is reflected.
    return fileDialogRequest(mode, m_title, m_filter, initialPath);
}

FileDialogRequest fileDialogRequest(FileDialogMode mode, const QString& title,
                                    const QString& filter, const QString& initialPath)
{
    // "Description|*.ext;*.other|...": the first pattern's extension.
    const QString pattern = filter.section(u'|', 1, 1).section(u';', 0, 0).trimmed();
    // Stays empty unless the first pattern is exactly "*." plus a name. "*.tar.*" and "*" give no
    // suffix.
    QString suffix;
    // For "Projekte|*.vrj;*.vrjx", pattern is "*.vrj", which has no second '*', so the suffix is
    // "vrj".
    if (pattern.startsWith(u"*.") && pattern.indexOf(u'*', 1) < 0)
        suffix = pattern.mid(2);
    return {mode, title, filter, suffix, initialPath};
}

TaskDialogButtons::TaskDialogButtons(QObject* parent)
    : QObject(parent)
    , m_buttons{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
{
    setObjectName(QStringLiteral("AdvMetroTaskDialogOKCancel"));
}

Desktop::~Desktop() = default;

QStringList WidgetDesktop::chooseFiles(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.initialPath, qtFileFilter(request.filter));
    // Qt appends this suffix only when the typed name has none. An empty suffix appends nothing.
    dialog.setDefaultSuffix(request.defaultSuffix);
    switch (request.mode) {
    case FileDialogMode::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogMode::OpenMany:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogMode::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Replacing an existing file goes ahead without a prompt, as the Desktop contract states.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    }
    // Cancel and closing the dialog both give an empty list.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

render::DialogResult WidgetDesktop::taskDialog(QWidget* parent, const lang::TaskDialogText& text,
                                               TaskDialogKind kind, const QStringList& buttons)
{
    TaskDialog dialog(parent, text, kind, buttons);
    // Any result other than Accepted, including closing the window, counts as Cancel.
    return dialog.exec() == QDialog::Accepted ? render::DialogResult::Ok
                                              : render::DialogResult::Cancel;
}

void WidgetDesktop::messageBox(QWidget* parent, const QString& text, MessageKind kind)
{
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    QStringLiteral("Vistarel"), text, QMessageBox::Ok, parent);
    box.exec();
}

void WidgetDesktop::crashNotice(QWidget* parent, const CrashNotice& notice)
{
    CrashNoticeDialog dialog(parent, notice, *this);
    dialog.exec();
}

bool WidgetDesktop::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Steps through description and pattern pairs. A trailing description with no pattern is
    // dropped, so "A|*.a|B" gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // simplified() collapses the spaces left by separators such as ";;" or " ; " into single
        // spaces.
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace vistarel::app
