/*
 * Builds and drives the borderless main window: it creates the pages and panels, wires their
 * signals to its own handlers and runs the start sequence. FormMainServices::forProgram gathers
 * the program's settings, folders, desktop dialogs, update address and quit call. The constructor
 * runs buildWindow, connectParts and FormCreate in that order, and the first show then runs
 * FormShow once. The window does its own maximizing, moving and resizing, and it stores its
 * geometry in the settings. Close requests, title-bar clicks and dropped project files all pass
 * the same checks for a running render and unsaved changes. Language changes refresh the texts the
 * window composes itself.
 */
#include "app/formmain.h"

#include "app/aboutpanel.h"
#include "app/autosave.h"
#include "app/crashhandler.h"
#include "app/edithistory.h"
#include "app/languagecontroller.h"
#include "app/navigator.h"
#include "app/progresspage.h"
#include "app/projectdrop.h"
#include "app/rendercontrol.h"
#include "app/resizeframe.h"
#include "app/shortcuts.h"
#include "app/startpanel.h"
#include "app/step1page.h"
#include "app/step2page.h"
#include "app/step3page.h"
#include "app/stepcontrol.h"
#include "app/style.h"
#include "app/titlebar.h"
#include "app/updateassistant.h"
#include "app/widgets.h"
#include "app/windowgeometry.h"
#include "app/windowhost.h"
#include "project/appdata.h"
#include "project/programfolders.h"
#include "project/recentprojects.h"
#include "project/version.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#ifndef VISTAREL_UPDATE_URL
#define VISTAREL_UPDATE_URL ""
#endif

namespace vistarel::app {

namespace {
// Moves and resizes restart the single-shot timer, so it fires only once no move or resize event
// has come for this many milliseconds.
constexpr int kMoveResizeSettleMs = 250;
} // namespace

FormMainServices FormMainServices::forProgram()
{
    FormMainServices s;
    s.programDir = project::languageDir();
    s.appDataDir = project::AppDataDir();
    s.desktop = std::make_shared<WidgetDesktop>();
    // A non-empty UpdateUrl in the settings takes precedence over the address built into the
    // program.
    QString url = s.settings.updateUrl();
    if (url.isEmpty())
        url = QStringLiteral(VISTAREL_UPDATE_URL);
    s.updateUrl = QUrl(url);
    // The quit is queued, so it runs from the event loop after the current handler has returned,
    // not inside it.
    s.endApplication = [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    };
    return s;
}

// The order matters: connectParts must follow buildWindow because it connects parts that
// buildWindow creates, and FormCreate's first applyLanguage runs only once those connections
// exist.
TFormMain::TFormMain(FormMainServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_services(std::move(services))
    , m_designMinimum(kDesignWidth, kDesignHeight)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Vistarel"));
    buildWindow();
    connectParts();
    FormCreate();
}

TFormMain::~TFormMain()
{
    storeSettings();
    // The pages react to being hidden (step 2 commits its subtitle into the slide list):
    // let them do it now, while the window is still whole.
    hide();
    // A clean exit: nothing is left to recover (unsaved changes were saved or dropped on
    // the confirmation panel).
    m_autosave->removeFile();
    m_slides.clear();
}

void TFormMain::buildWindow()
{
    setMinimumSize(m_designMinimum);
    resize(m_designMinimum);
    // The history is bound to m_slides, which is already constructed as a member at this point.
    m_history = new EditHistory(m_slides, this);
    m_language = new LanguageController(this, m_services.programDir, m_services.settings,
                                        *m_services.desktop, m_services.endApplication);
    // The host takes the language's message list, so m_language must be created before it.
    m_host = std::make_unique<WindowHost>(*this, m_services.appDataDir, m_language->messages());
    m_titleBar = new TitleBar(this);
    m_stepControl = new StepControl(this);
    m_step1 = new Step1Page(*this);
    m_step2 = new Step2Page(*this);
    m_step3 = new Step3Page(*this);
    m_progress = new ProgressPage(*this);
    m_navigator = new Navigator(*this);
    // The wizard starts on step 1.
    m_navigator->showPage(WizardPage::Step1);
    m_render = new RenderControl(*this);
    m_openDialog = new FileDialogTexts(QStringLiteral("OpenDialogTask"),
                                       QStringLiteral("Projekt laden"),
                                       QStringLiteral("Vistarel-Projekte|*.vrj"), this);
    m_saveDialog = new FileDialogTexts(QStringLiteral("SaveDialogTask"),
                                       QStringLiteral("Projekt speichern"),
                                       QStringLiteral("Vistarel-Projekte|*.vrj"), this);
    m_taskDialogButtons = new TaskDialogButtons(this);
    m_startPanel = new StartPanel(m_services.settings, this);
    m_confirmPanel = new ConfirmPanel(this);
    m_update = new UpdateAssistant(*this);
    m_about = new AboutPanel(*this);
    m_frame = new ResizeFrame(this);
    m_shortcuts = new WindowShortcuts(*this);
    setAcceptDrops(true);
    // Single shot: each restart in resizeEvent or moveEvent pushes the timeout back.
    m_moveResizeEnd.setSingleShot(true);
    m_moveResizeEnd.setInterval(kMoveResizeSettleMs);
}

void TFormMain::connectParts()
{
    // The step-2 preview has the video's proportions: an undone size change shows at once,
    // drawn after step 3 has taken the restored settings (its own connection comes first).
    connect(m_history, &EditHistory::outputSettingsRestored, m_step2, &Step2Page::refreshPreview);
    connect(m_titleBar, &TitleBar::moveRequested, this, &TFormMain::startMove);
    connect(m_titleBar, &TitleBar::saveClicked, this, [this] { saveWithDialog(); });
    connect(m_titleBar, &TitleBar::minimizeClicked, this, &TFormMain::RzBmpButtonMinimizeClick);
    connect(m_titleBar, &TitleBar::maximizeClicked, this, &TFormMain::RzBmpButtonMaximizeClick);
    connect(m_titleBar, &TitleBar::closeClicked, this, &TFormMain::RzBmpButtonCloseClick);
    connect(m_titleBar, &TitleBar::languageClicked, this, [this] {
        const QWidget* tile = m_titleBar->languageTile();
        m_language->popUpMenu(tile->mapToGlobal(QPoint(0, tile->height())));
    });
    connect(m_frame, &ResizeFrame::resizeRequested, this, &TFormMain::startResize);
    connect(m_language, &LanguageController::aboutToApply, this,
            &TFormMain::languageAboutToChange);
    connect(m_language, &LanguageController::applied, this, &TFormMain::languageApplied);
    connect(m_language, &LanguageController::languageChosen, this, &TFormMain::applyLanguage);
    // The start panel stays up when the open dialog was cancelled or the file could not be read.
    connect(m_startPanel, &StartPanel::openRequested, this, [this] {
        if (openWithDialog())
            m_startPanel->hide();
    });
    connect(m_startPanel, &StartPanel::recentRequested, this, &TFormMain::openRecentProject);
    connect(m_confirmPanel, &ConfirmPanel::answered, this, &TFormMain::answerConfirmation);
    buildShortcuts();
    buildAutoSave();
    // The preview is redrawn once the window has settled, not on every move or resize event.
    connect(&m_moveResizeEnd, &QTimer::timeout, this, [this] {
        m_step2->refreshPreview();
        emit moveResizeFinished();
    });
}

// The start sequence: settings in their order, the language, the default output and
// the update check.
void TFormMain::FormCreate()
{
    const project::Settings& s = m_services.settings;
    // Step 1's settings are restored before the window is placed and step 2's after it.
    m_step1->restoreStartSettings(s);
    placeFromSettings();
    m_step2->restoreStartSettings(s);
    // The language is applied before the default output path is made, so message 67 used there
    // comes from the current language.
    applyLanguage(project::startLanguage(s));
    SlideshowOutput = project::defaultOutputPath(s, str(67));
    // Only OutputFile is replaced; step 3's other output settings are kept as they are.
    project::OutputSettings output = m_step3->outputSettings();
    output.OutputFile = SlideshowOutput;
    m_step3->setOutputSettings(output);
    m_update->start(m_services.updateUrl);
}

double TFormMain::devicePixelRatio() const
{
    // Falls back to a ratio of 1.0 when the widget has no screen.
    const QScreen* s = screen();
    return s ? s->devicePixelRatio() : 1.0;
}

QRect TFormMain::workArea() const
{
    // The screen under the window's centre comes first, then the widget's own screen, and without
    // either the window's own size at the origin.
    const QScreen* s = QGuiApplication::screenAt(geometry().center());
    if (!s)
        s = screen();
    return s ? s->availableGeometry() : QRect(QPoint(), size());
}

// Position and size from the settings. Sizes are stored in device pixels at SavedPPI
// and scaled once by the ratio of the densities; positions are Qt's screen coordinates.
void TFormMain::placeFromSettings()
{
    const double ratio = devicePixelRatio();
    const project::StartGeometry g =
        project::startGeometry(m_services.settings, pixelsPerInch(ratio));
    QRect r(QPoint(), size());
    // Each dimension is taken only when it is stored, and never below the design minimum: a stored
    // width that converts to less than kDesignWidth gives kDesignWidth.
    if (g.width)
        r.setWidth(std::max(toLogicalPixels(*g.width, ratio), m_designMinimum.width()));
    if (g.height)
        r.setHeight(std::max(toLogicalPixels(*g.height, ratio), m_designMinimum.height()));
    // Without a stored position the window is centred on its screen's available area.
    if (g.position)
        r.moveTopLeft(*g.position);
    else if (const QScreen* s = screen())
        r.moveCenter(s->availableGeometry().center());
    setGeometry(r);
    // A maximized start replaces the geometry with the work area and lowers the minimum size so
    // that a small work area can still be filled.
    if (g.maximized) {
        const QRect area = workArea();
        setMinimumSize(m_designMinimum.boundedTo(area.size()));
        setGeometry(area);
    }
    setOwnMaximized(g.maximized);
}

void TFormMain::storeSettings()
{
    project::Settings& s = m_services.settings;
    namespace name = project::settingname;
    // An empty current folder leaves the previous LastFolder in place.
    if (const QString folder = m_step1->currentFolder(); !folder.isEmpty())
        s.setText(name::LastFolder, folder);
    s.setText(name::LastOutput, m_step3->outputFile());
    const double ratio = devicePixelRatio();
    // Sizes go out in device pixels together with the density they were measured at, the inverse
    // of placeFromSettings, while positions stay in logical coordinates. The current geometry is
    // stored in every case, so when maximized it is the work area.
    s.setInteger(name::SavedPPI, pixelsPerInch(ratio));
    const QRect r = geometry();
    s.setInteger(name::WindowLeft, r.left());
    s.setInteger(name::WindowTop, r.top());
    s.setInteger(name::WindowWidth, toDevicePixels(r.width(), ratio));
    s.setInteger(name::WindowHeight, toDevicePixels(r.height(), ratio));
}

void TFormMain::FormShow()
{
    // A window whose monitor has gone comes back onto the nearest one.
    if (!IsMaximized)
        setGeometry(moveIntoArea(geometry(), workArea()));
    m_history->startOver(false);
    // A project named on the command line opens at once; a recovery file waits for a start
    // without one (this window's own slot never holds another window's file).
    if (m_startProject.isEmpty())
        offerRecovery();
    else
        QTimer::singleShot(0, this, &TFormMain::openStartProject);
    // Also deferred to the event loop, so the notice appears over a window that is already on
    // screen.
    QTimer::singleShot(0, this, &TFormMain::showPendingCrashReport);
}

// The project of the command line, once the window is on the screen (its questions
// about missing media need it); the start panel only comes when it could not be read.
void TFormMain::openStartProject()
{
    // std::exchange empties m_startProject before the open, so the command-line project is used
    // only once.
    if (!openProjectFile(std::exchange(m_startProject, QString())))
        offerRecovery();
}

void TFormMain::showPendingCrashReport()
{
    // An empty result means there is no report to show.
    const QString report = takePendingCrashReport(m_services.appDataDir);
    if (report.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(report);
    // The body is built from messages 2, 8, 3, 4 and 9, with the cause read from the report and
    // the report's path in native separators between them.
    const QString text = str(2) + QStringLiteral("\n\n") + str(8) + u' ' + crashCauseOf(report) +
                         QStringLiteral("\n\n") + str(3) + u'\n' + path + QStringLiteral("\n\n") +
                         str(4) + QStringLiteral("\n\n") + str(9);
    m_services.desktop->crashNotice(this, {str(1), text, report, str(5), str(6), str(7)});
}

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows, such as coming back from minimized, do not repeat the start work in FormShow.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

// FormCloseQuery: unsaved changes first go to the confirmation panel.
void TFormMain::closeEvent(QCloseEvent* event)
{
    // While a render runs, the close is refused and the render control decides what happens.
    if (m_render->ActionExecuting()) {
        event->ignore();
        m_render->closeRequestedDuringRender();
        return;
    }
    // FDiscardConfirmed lets a later close through once the confirmation panel has settled the
    // unsaved changes; until then the close waits on a paQuit request.
    if (projectDirty() && !FDiscardConfirmed) {
        event->ignore();
        requestAction(TProjectAction::paQuit);
        return;
    }
    event->accept();
}

void TFormMain::RzBmpButtonCloseClick()
{
    // Makes the same checks as closeEvent, but ends the application itself instead of accepting a
    // close event.
    if (m_render->ActionExecuting()) {
        m_render->closeRequestedDuringRender();
        return;
    }
    if (projectDirty() && !FDiscardConfirmed) {
        requestAction(TProjectAction::paQuit);
        return;
    }
    hide();
    m_services.endApplication();
}

void TFormMain::RzBmpButtonMinimizeClick()
{
    showMinimized();
}

void TFormMain::RzBmpButtonMaximizeClick()
{
    // toggleOwnMaximized returns the new bounds and the geometry to remember, and m_lastWindow
    // holds the latter for the next restore.
    const MaximizeStep step = toggleOwnMaximized(geometry(), workArea(), m_lastWindow,
                                                 m_designMinimum);
    m_lastWindow = step.remembered;
    namespace name = project::settingname;
    project::Settings& s = m_services.settings;
    if (step.maximized) {
        // A work area smaller than the design minimum must still be filled.
        setMinimumSize(m_designMinimum.boundedTo(step.bounds.size()));
    } else {
        setMinimumSize(m_designMinimum);
    }
    setOwnMaximized(step.maximized);
    setGeometry(step.bounds);
    s.setInteger(name::WindowMaximized, step.maximized ? 1 : 0);
    // Only restored bounds are written, so the stored position and size are never the work area of
    // a maximized window.
    if (!step.maximized) {
        const double ratio = devicePixelRatio();
        s.setInteger(name::WindowLeft, step.bounds.left());
        s.setInteger(name::WindowTop, step.bounds.top());
        s.setInteger(name::WindowWidth, toDevicePixels(step.bounds.width(), ratio));
        s.setInteger(name::WindowHeight, toDevicePixels(step.bounds.height(), ratio));
    }
    // The preview and step 2's layout are updated at once here rather than waiting for the settle
    // timer.
    m_step2->refreshPreview();
    m_step2->applyWindowHeight(height());
}

void TFormMain::setOwnMaximized(bool maximized)
{
    IsMaximized = maximized;
    // A maximized window shows no sizing cursors on its frame.
    m_frame->setSizingCursors(!maximized);
    m_titleBar->setMaximizedGlyph(maximized);
}

void TFormMain::startMove()
{
    // Nothing happens while maximized or before a native window exists; otherwise the window
    // system carries out the move itself.
    if (IsMaximized || !windowHandle())
        return;
    windowHandle()->startSystemMove();
}

void TFormMain::startResize(Qt::Edges edges)
{
    if (IsMaximized || !windowHandle())
        return;
    windowHandle()->startSystemResize(edges);
}

void TFormMain::layoutParts()
{
    const int w = width();
    const int h = height();
    const int inset = kFrameThickness;
    m_titleBar->setGeometry(0, 0, w, kTitleBarHeight);
    // With frame thickness t, the step control and the pages are w − 2t wide and inset by t at
    // both sides, and the pages reach down to t above the bottom edge; only the title bar spans
    // the full width.
    m_stepControl->setGeometry(inset, kTitleBarHeight, w - 2 * inset, kStepControlHeight);
    const QRect pages(inset, kTitleBarHeight + kStepControlHeight, w - 2 * inset,
                      h - kTitleBarHeight - kStepControlHeight - inset);
    // All four pages share one rectangle, and the navigator decides which of them is visible.
    for (QWidget* page : {static_cast<QWidget*>(m_step1), static_cast<QWidget*>(m_step2),
                          static_cast<QWidget*>(m_step3), static_cast<QWidget*>(m_progress)})
        page->setGeometry(pages);
    m_frame->layout();
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
    m_step2->applyWindowHeight(height());
    // The expensive preview refresh waits for the timer's timeout, while the layout follows every
    // resize.
    m_moveResizeEnd.start();
}

void TFormMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_moveResizeEnd.start();
}

void TFormMain::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colour::kPage);
    p.setPen(colour::kRowLine);
    // The rectangle is shrunk by one pixel because a one-pixel pen drawn with drawRect extends one
    // pixel past the right and bottom edges.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted only when no render runs and the data holds a project file.
    if (!m_render->ActionExecuting() && !droppedProjectFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    const QString file = droppedProjectFile(*event->mimeData());
    // The checks are made again because a render may have started between the enter and the drop.
    if (m_render->ActionExecuting() || file.isEmpty())
        return;
    event->acceptProposedAction();
    // Any question about unsaved changes comes after the drag has ended.
    QTimer::singleShot(0, this, [this, file] { requestAction(TProjectAction::paLoad, file); });
}

QLabel* TFormMain::versionLabel() const
{
    return m_titleBar->versionLabel();
}

const lang::MessageList& TFormMain::messages() const
{
    return m_language->messages();
}

QString TFormMain::str(int id) const
{
    return m_language->messages().str(id);
}

void TFormMain::taskDialog(const lang::TaskDialogText& text, TaskDialogKind kind)
{
    // mid(0, 1) passes only the first custom button, which makes the dialog a one-button notice;
    // askTaskDialog passes all of them.
    m_services.desktop->taskDialog(this, text, kind,
                                   m_taskDialogButtons->customButtons().mid(0, 1));
}

render::DialogResult TFormMain::askTaskDialog(const lang::TaskDialogText& text, TaskDialogKind kind)
{
    return m_services.desktop->taskDialog(this, text, kind, m_taskDialogButtons->customButtons());
}

void TFormMain::messageBox(const QString& text, MessageKind kind)
{
    m_services.desktop->messageBox(this, text, kind);
}

QStringList TFormMain::chooseFiles(const FileDialogRequest& request)
{
    return m_services.desktop->chooseFiles(this, request);
}

QString TFormMain::currentLanguage() const
{
    return m_language->currentCode();
}

// Changing the language never marks the project as changed.
void TFormMain::applyLanguage(const QString& code)
{
    // A subtitle edit not yet committed is the user's change, not the language's.
    m_step2->commitSubtitleEdit();
    m_language->apply(code);
}

// The texts the program composes, after the language file has been applied.
void TFormMain::languageApplied()
{
    // The language tile shows the current code in capitals.
    m_titleBar->languageTile()->setText(m_language->currentCode().toUpper());
    m_update->setHeader(str(39));
    // Step n takes messages 61 + n and 64 + n, so step 0 takes 61 and 64 and step 2 takes 63 and
    // 66.
    for (int step = 0; step < StepControl::kStepCount; ++step)
        m_stepControl->setStepTexts(step, str(61 + step), str(64 + step));
    // Pages get the signal after the step texts have been set.
    emit languageChanged();
    versionLabel()->setText(str(14) + u' ' + project::versionText(project::programVersion()));
    QStringList crashTexts;
    // Messages 1 to 10 go to the crash handler, so a later crash report uses the language that is
    // current then.
    for (int id = 1; id <= 10; ++id)
        crashTexts << str(id);
    setCrashTexts(crashTexts);
}

} // namespace vistarel::app
