// The render button and the progress page: a whole render through the window, cancelling
// during the encode, the refusals before anything starts, one job at a time, and closing
// the window while a job runs.
#include "app/formmain.h"
#include "app/navigator.h"
#include "app/previewplayer.h"
#include "app/progresspage.h"
#include "app/progressring.h"
#include "app/rendercontrol.h"
#include "app/step3page.h"
#include "app/stepcontrol.h"
#include "app/windowhost.h"
#include "render/export/workfolder.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vistarel::app::test {

namespace {

QString toolPath(const char* name)
{
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(name);
}

// A 25 fps test-pattern clip with a sound track, made with the build's ffmpeg.
QString makeClip(const QString& path, double seconds)
{
    // QString::number gives the shortest form, so 1 becomes "1" and 0.5 becomes "0.5". Both lavfi
    // sources, the test pattern and the sine tone, take this as their length in seconds.
    const QString d = QString::number(seconds);
    QProcess ffmpeg;
    // Stderr is merged into stdout so that the qFatal below can print ffmpeg's error text. With -v
    // error, nothing else is written when the run succeeds.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(toolPath("ffmpeg"),
                 {u"-v"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                  u"testsrc=s=160x90:r=25:d="_qs + d, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                  u"sine=f=440:d="_qs + d, u"-c:v"_qs, u"libx264"_qs, u"-pix_fmt"_qs,
                  u"yuv420p"_qs, u"-c:a"_qs, u"aac"_qs, path});
    // A clip that cannot be made stops the whole run through qFatal rather than failing one test.
    // The wait gives up after 60 s, and a timeout is handled like a non-zero exit code.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        qFatal("ffmpeg failed: %s", ffmpeg.readAll().constData());
    return path;
}

double durationOf(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(toolPath("ffprobe"), {u"-v"_qs, u"error"_qs, u"-show_entries"_qs,
                                        u"format=duration"_qs, u"-of"_qs, u"json"_qs, file});
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return -1;
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    return root[u"format"_qs][u"duration"_qs].toString().toDouble();
}

// The export's work files left in a folder (logs, lock and caches are not work files).
QStringList workFiles(const QString& folder)
{
    // Only names matching these patterns count, and QDir::Files leaves folders out. An empty
    // result therefore shows that frames, segments, runs and list files were removed, whatever
    // else stays in the folder.
    return QDir(folder).entryList({u"frame_*"_qs, u"seg_*"_qs, u"run_*"_qs, u"clip*"_qs,
                                   u"segments.txt"_qs, u"frames.txt"_qs},
                                  QDir::Files);
}

// Runs `check` on every pass of the event loop while the job inside a click runs.
class DuringJob
{
public:
    // A zero-interval timer fires on every pass of the event loop. The clicks in these tests
    // return only after the job has ended, so the check runs inside the job while it spins the
    // loop. The check keeps firing until the object is destroyed, which is why each check guards
    // itself with a flag.
    explicit DuringJob(std::function<void()> check) : m_check(std::move(check))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_check(); });
        m_timer.start(0);
    }

private:
    // The timer is held by value, so destroying the DuringJob stops it and drops its connection.
    // No check runs after the test's captured locals are gone.
    QTimer m_timer;
    std::function<void()> m_check;
};

// A shown window on step 3 with a tiny project: one picture (1 s), one clip (1 s) coming
// in with a 0.5 s transition, rendered at 160 x 90.
struct RenderWindow
{
    // Members initialise in declaration order, so env must come first: window and output both use
    // it.
    WindowEnvironment env;
    std::unique_ptr<TFormMain> window = env.showWindow();
    QString output = env.path(u"out/show.mp4"_qs);

    RenderWindow()
    {
        // The 4:3 picture does not match the 16:9 output of 160 x 90, so the render has to fit it
        // into the frame.
        QImage picture(320, 240, QImage::Format_RGB888);
        picture.fill(Qt::red);
        const QString pictureFile = env.path(u"a.jpg"_qs);
        picture.save(pictureFile);
        // Duration and Transition are codes, not seconds. By the comment above the struct,
        // Duration 0 is 1 s and the clip's Transition 1 brings the 0.5 s transition;
        // cancelDuringTheEncode reads Duration 16 as 60 s.
        addSlide(pictureFile, 0, 0);
        addSlide(makeClip(env.path(u"c.mp4"_qs), 1), 1, 0);
        setSize(u"160"_qs, u"90"_qs);
        window->navigator()->showPage(WizardPage::Step3);
    }

    void addSlide(const QString& file, int transition, int duration)
    {
        // The file is appended first to get its row, and that row then receives its own settings
        // record. Ownership of the record moves into the slide list.
        const int index = window->slides().appendFile(file);
        auto record = std::make_unique<project::TMyImageInfo>();
        record->Transition = transition;
        record->Duration = duration;
        record->Font = u"Tahoma"_qs;
        record->FontColor = project::kWhite;
        window->slides().setSettings(index, std::move(record));
    }

    void setSize(const QString& width, const QString& height)
    {
        // A read-modify-write: only the resolution and the output file change, and the other
        // settings are kept. OutputFile is copied from the member output, so a test that changes
        // output must call setSize afterwards, as refusalsStartNothing does.
        project::OutputSettings s = window->step3()->outputSettings();
        s.ResolutionIndex = project::kUserDefinedResolution;
        s.ResolutionX = width;
        s.ResolutionY = height;
        s.OutputFile = output;
        window->step3()->setOutputSettings(s);
    }

    ProgressPage* progress() const { return window->progressPage(); }
    RenderControl* render() const { return window->renderControl(); }
    bool shown(WizardPage page) const { return window->navigator()->currentPage() == page; }
    void clickRender() { clickButton(window.get(), "RzBmpButtonStep3Render"); }
    // Maps a message id to its text in the window's current language. Tests compare page texts
    // with these rather than with literal strings.
    QString str(int id) const { return window->messages().message(id); }
    QStringList instructions() const
    {
        QStringList list;
        // Collects the main instruction of every task dialog the fake desktop recorded, in order.
        // An empty list means no dialog was shown.
        for (const auto& call : env.desktop->taskDialogs)
            list << call.text.instruction;
        return list;
    }
};

// A 4:3 picture with smooth shading and a few shapes, much as a photo has them.
QImage photoLike(QSize size)
{
    QImage photo(size, QImage::Format_RGB888);
    QPainter p(&photo);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(40, 110, 200));
    sky.setColorAt(1, QColor(230, 190, 120));
    p.fillRect(photo.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 200));
    p.drawEllipse(QPointF(size.width() * 0.7, size.height() * 0.3), size.height() * 0.12,
                  size.height() * 0.12);
    p.setBrush(QColor(40, 90, 50));
    p.drawRect(QRectF(0, size.height() * 0.7, size.width(), size.height() * 0.3));
    return photo;
}

// The mean difference of two pictures of one size, in levels (0..255) per channel.
double meanDifference(const QImage& a, const QImage& b)
{
    // Both pictures are converted to RGB888, so every pixel is three bytes whatever the source
    // formats. y is read with x's dimensions, so the two sizes must match.
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        // Only 3 * width bytes of each scan line are read, which leaves out any padding at the end
        // of a line.
        for (int i = 0; i < 3 * x.width(); ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    // The sum is divided by the count of channel values. For example, two 2 x 1 pictures that
    // differ by 6 in one channel give 6 / 6 = 1 level.
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

class RenderControlTest : public QObject
{
    Q_OBJECT

private slots:
    void rendersThroughTheButton();
    void aVideoNoPlayerOpensIsNamed();
    void cancelDuringTheEncode();
    void refusalsStartNothing_data();
    void refusalsStartNothing();
    void closingDuringARender_data();
    void closingDuringARender();
    void previewStillIsTheVideosFrame();
};

void RenderControlTest::rendersThroughTheButton()
{
    RenderWindow w;
    QSignalSpy finished(w.render(), &RenderControl::renderFinished);
    // The heading is read before the click, so the check inside the job can show that the running
    // page keeps it rather than showing a finished one.
    const QString caption = w.progress()->headingText();
    bool sawRunning = false;
    // Acts once, on the first pass of the event loop where the job reports that it is executing.
    DuringJob during([&] {
        if (sawRunning || !w.render()->ActionExecuting())
            return;
        sawRunning = true;
        QVERIFY(w.shown(WizardPage::Progress));
        QCOMPARE(w.progress()->headingText(), caption);
        QVERIFY(!w.window->stepControl()->isEnabled());
        QCOMPARE(w.progress()->buttonText(), w.str(56));
        // A second start while the job runs does nothing: no nested job, no dialog.
        w.render()->RzBmpButtonStep3RenderClick();
        QCOMPARE(finished.size(), 0);
    });
    w.clickRender();

    QVERIFY(sawRunning);
    QCOMPARE(finished.size(), 1);
    // The first argument of renderFinished tells whether the job succeeded.
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(w.env.desktop->taskDialogs.isEmpty());
    QCOMPARE(w.progress()->ring()->value(), 100);
    QCOMPARE(w.progress()->headingText(), w.str(130));
    QCOMPARE(w.progress()->stateText(), w.str(60));
    QCOMPARE(w.progress()->buttonText(), w.str(11));
    QVERIFY(w.shown(WizardPage::Progress));
    QVERIFY(w.window->stepControl()->isEnabled());
    // After a successful render the output is opened exactly once through the desktop.
    QCOMPARE(w.env.desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(w.output)});
    // 1 s picture, 0.5 s transition, 1 s clip at 25 fps: 62 frames.
    QVERIFY2(qAbs(durationOf(w.output) - 2.48) < 0.05, qPrintable(QString::number(durationOf(w.output))));
    QCOMPARE(workFiles(w.env.appDataDir), QStringList());

    // After the job the button goes back to step 3 without cancelling anything.
    clickButton(w.window.get(), "RzBmpButtonProgressCancel");
    QVERIFY(w.shown(WizardPage::Step3));
    // Clicking the progress page's button after the job has ended only returns to step 3; it does
    // not set ActionCanceled.
    QVERIFY(!w.window->host().ActionCanceled);
}

void RenderControlTest::aVideoNoPlayerOpensIsNamed()
{
    RenderWindow w;
    // With opening switched off, the fake desktop fails to open the finished video, and the window
    // has to fall back to a message naming the file.
    w.env.desktop->openUrlWorks = false;
    // The message comes once the page shows the finished state.
    QStringList pageAtMessage;
    // The hook runs when the message box is requested, so it captures the page's heading, state
    // and button text at that moment.
    w.env.desktop->onMessageBox = [&](const QString&) {
        pageAtMessage << w.progress()->headingText() << w.progress()->stateText()
                      << w.progress()->buttonText();
    };
    w.clickRender();
    QCOMPARE(pageAtMessage, (QStringList{w.str(130), w.str(60), w.str(11)}));
    // The open is still attempted once before the message appears.
    QCOMPARE(w.env.desktop->openedUrls.size(), 1);
    QCOMPARE(w.env.desktop->messageBoxes,
             QStringList{w.str(93) + u"\n\n"_qs + QDir::toNativeSeparators(w.output)});
}

void RenderControlTest::cancelDuringTheEncode()
{
    RenderWindow w;
    w.addSlide(w.env.path(u"a.jpg"_qs), 0, 16); // a 60 s picture: a long encode
    // The larger frame, together with the 60 s slide, makes the encode long enough to be caught in
    // the middle.
    w.setSize(u"640"_qs, u"360"_qs);
    QSignalSpy finished(w.render(), &RenderControl::renderFinished);
    bool cancelled = false;
    DuringJob during([&] {
        // Waits until the state text is the one this test treats as the encode's and the output
        // file exists. That way the cancel lands while the encoder is writing.
        if (cancelled || w.progress()->stateText() != w.str(58) || !QFileInfo::exists(w.output))
            return;
        cancelled = true;
        clickButton(w.window.get(), "RzBmpButtonProgressCancel");
        // The page goes at once; the wizard stays locked until the job has ended.
        QVERIFY(w.shown(WizardPage::Step3));
        QVERIFY(w.render()->ActionExecuting());
        QVERIFY(!w.window->stepControl()->isEnabled());
        QVERIFY(!w.window->findChild<QAbstractButton*>(u"RzBmpButtonStep3Render"_qs)->isEnabled());
    });
    w.clickRender();

    QVERIFY(cancelled);
    QCOMPARE(finished.size(), 1);
    // A cancelled job still emits renderFinished, once, reporting no success.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The partly written output is deleted along with the work files.
    QVERIFY(!QFileInfo::exists(w.output));
    QCOMPARE(workFiles(w.env.appDataDir), QStringList());
    QVERIFY(w.shown(WizardPage::Step3));
    QCOMPARE(w.progress()->stateText(), w.str(110));
    QCOMPARE(w.progress()->headingText(), w.str(131));
    QVERIFY(w.window->stepControl()->isEnabled());
    QVERIFY(w.window->findChild<QAbstractButton*>(u"RzBmpButtonStep3Render"_qs)->isEnabled());
    QVERIFY(w.env.desktop->openedUrls.isEmpty());
    // A cancel is no failure: no dialog.
    QCOMPARE(w.instructions(), QStringList());
}

void RenderControlTest::refusalsStartNothing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("jobFile"); // the switch says "ja" when not empty
    QTest::addColumn<QString>("music");   // a music file; "ja" when not empty
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("locked");     // another job holds the work folder
    QTest::addColumn<int>("instruction");
    // Each instruction id is the first of three consecutive ids. The test expects id + 1 at the
    // start of the dialog's content and id + 2 as its footer.
    QTest::newRow("output name of four characters") << "x.mp" << "" << "" << "160" << false << 47;
    QTest::newRow("job file name too short") << "" << "a.vr" << "" << "160" << false << 50;
    QTest::newRow("music file missing") << "" << "" << "gone.mp3" << "160" << false << 53;
    QTest::newRow("empty width") << "" << "" << "" << "" << false << 100;
    QTest::newRow("odd width") << "" << "" << "" << "161" << false << 100;
    QTest::newRow("another job runs") << "" << "" << "" << "160" << true << 103;
    // "<slide>" is replaced in the test by the path of the red picture that is itself a slide.
    QTest::newRow("output is one of the slides") << "<slide>"
                                                 << ""
                                                 << ""
                                                 << "160" << false << 111;
}

void RenderControlTest::refusalsStartNothing()
{
    QFETCH(QString, output);
    QFETCH(QString, jobFile);
    QFETCH(QString, music);
    QFETCH(QString, width);
    QFETCH(bool, locked);
    QFETCH(int, instruction);
    RenderWindow w;
    const QString slide = w.env.path(u"a.jpg"_qs);
    const qint64 slideBytes = QFileInfo(slide).size();
    // An empty output column keeps the RenderWindow's default output path.
    if (!output.isEmpty())
        w.output = output == u"<slide>" ? slide : output;
    // setSize runs after output has changed, so the row's output name reaches the step 3 settings.
    w.setSize(width, u"90"_qs);
    if (!jobFile.isEmpty())
        w.window->step3()->setJobFile(jobFile, true);
    if (!music.isEmpty()) {
        project::OutputSettings s = w.window->step3()->outputSettings();
        s.MusicIndex = 0;
        s.MusicFiles = {w.env.path(music)};
        w.window->step3()->setOutputSettings(s);
    }
    // The lock object is built in every row but acquired only when locked is true, because ||
    // short-circuits. The QVERIFY fails if the lock cannot be taken.
    render::RenderLock other(w.env.appDataDir);
    QVERIFY(!locked || other.acquire());
    QSignalSpy finished(w.render(), &RenderControl::renderFinished);
    w.clickRender();

    QCOMPARE(w.instructions(), QStringList{w.str(instruction)});
    QVERIFY(w.env.desktop->taskDialogs[0].text.content.startsWith(w.str(instruction + 1)));
    QCOMPARE(w.env.desktop->taskDialogs[0].text.footer, w.str(instruction + 2));
    QVERIFY(w.shown(WizardPage::Step3));
    QVERIFY(w.window->stepControl()->isEnabled());
    QVERIFY(!w.render()->ActionExecuting());
    QCOMPARE(finished.size(), 0);
    // When the output is the slide itself, its unchanged size shows that nothing was written over
    // it. In every other row, no output file may exist.
    if (w.output == slide)
        QCOMPARE(QFileInfo(slide).size(), slideBytes);
    else
        QVERIFY(!QFileInfo::exists(w.output));
}

void RenderControlTest::closingDuringARender_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("OK: cancel and close") << true;
    QTest::newRow("Cancel: keep rendering") << false;
}

void RenderControlTest::closingDuringARender()
{
    QFETCH(bool, quit);
    RenderWindow w;
    // One answer is queued for the close question: Ok cancels the job and closes the window,
    // Cancel keeps rendering.
    w.env.desktop->taskAnswers = {quit ? render::DialogResult::Ok : render::DialogResult::Cancel};
    QSignalSpy finished(w.render(), &RenderControl::renderFinished);
    bool asked = false;
    DuringJob during([&] {
        // Closes the window once, as soon as the state text shows the encode.
        if (asked || w.progress()->stateText() != w.str(58))
            return;
        asked = true;
        w.window->close();
        // Nothing closes while the job runs.
        QVERIFY(w.window->isVisible());
        QCOMPARE(w.env.endRequests, 0);
    });
    w.clickRender();

    QVERIFY(asked);
    // Only the question: the cancel it leads to is no failure.
    QCOMPARE(w.instructions(), QStringList{w.str(90)});
    QCOMPARE(w.env.desktop->taskDialogs[0].text.content, w.str(91));
    QCOMPARE(w.env.desktop->taskDialogs[0].buttons.size(), 2); // a question
    QCOMPARE(finished.size(), 1);
    // After Ok the job ends without success and leaves no output file. After Cancel it completes
    // and keeps its file.
    QCOMPARE(finished.at(0).at(0).toBool(), !quit);
    QCOMPARE(QFileInfo::exists(w.output), !quit);
    QCOMPARE(workFiles(w.env.appDataDir), QStringList());
    if (quit) {
        // The end request comes only after the job has unwound, so QTRY_COMPARE spins the event
        // loop until it arrives.
        QTRY_COMPARE(w.env.endRequests, 1);
        QVERIFY(!w.window->isVisible());
    } else {
        // A short wait gives any stray end request time to arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(w.env.endRequests, 0);
        QVERIFY(w.window->isVisible());
        QCOMPARE(w.progress()->stateText(), w.str(60));
    }
}

// The preview's last frame, composed at the video's own size, is the video's frame: the
// same fitting, bars and subtitle (the encoder's losses aside).
void RenderControlTest::previewStillIsTheVideosFrame()
{
    RenderWindow w;
    // Removes the RenderWindow's two slides, so only the two added below are rendered.
    w.window->slides().clear();
    const QString photo = w.env.path(u"photo.jpg"_qs);
    QVERIFY(photoLike({1600, 1200}).save(photo, "JPEG", 95));
    w.addSlide(w.env.path(u"a.jpg"_qs), 0, 0); // 1 s
    // By the setup's codes this slide lasts 2 s and follows the 1 s picture, so it covers roughly
    // 1 s to 3 s of the video.
    w.addSlide(photo, 0, 1);                   // 2 s, with a subtitle
    project::TMyImageInfo& r = *w.window->slides().settings(1);
    r.Subtitle = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red255\\green255\\blue0;}"
                 "\\qc\\f0\\fs56\\cf1 Sommer am Gardasee, Tag drei\\par}"_qs;
    w.setSize(u"1280"_qs, u"720"_qs);
    w.clickRender();
    QCOMPARE(w.progress()->stateText(), w.str(60));
    const QString framePng = w.env.path(u"frame.png"_qs);
    QProcess ffmpeg;
    // Seeks to 2.0 s, about one second into the photo slide, and writes that single frame as PNG.
    ffmpeg.start(toolPath("ffmpeg"), {u"-v"_qs, u"error"_qs, u"-ss"_qs, u"2.0"_qs, u"-i"_qs,
                                      w.output, u"-frames:v"_qs, u"1"_qs, framePng});
    QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    const QImage video(framePng);
    QCOMPARE(video.size(), QSize(1280, 720));

    // The preview is composed from the same pair of slides and the same subtitle settings, at the
    // video's own 1280 x 720, with the red picture as the slide before.
    PreviewPlayer player(w.env.appDataDir);
    QSignalSpy frames(&player, &PreviewPlayer::frameReady);
    PreviewRequest request;
    request.size = {1280, 720};
    request.previous = PreviewSlide{w.env.path(u"a.jpg"_qs)};
    request.current = PreviewSlide{photo};
    request.subtitle = {r.Subtitle, r.Font, r.FontColor, r.FontSize};
    player.play(request);
    // Waits up to 20 s for the player to go idle. The last frameReady frame counts as the
    // preview's still.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isBusy(), 20000);
    const QImage still = frames.last().at(0).value<QImage>();
    QCOMPARE(still.size(), video.size());
    const double difference = meanDifference(still, video);
    qInfo("mean difference of the preview's still and the video's frame: %.2f levels", difference);
    // Both pictures are written to the working directory when the mean difference is 3 levels or
    // more, so a failure can be inspected by eye.
    if (difference >= 3) { // for a look: next to the test's output
        still.save(u"preview-still.png"_qs);
        video.save(u"video-frame.png"_qs);
    }
    QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
}

// The static initialiser registers the test class under its name before main runs.
static const bool registered = registerTest<RenderControlTest>("RenderControlTest");

} // namespace vistarel::app::test

#include "rendercontrol_test.moc"
