// Step 3's timing row: its texts in both languages, when it shows, what it stores, and the
// show's length beside the music's as the choice and the music change.
#include "app/step3page.h"
#include "app/step3timing.h"
#include "project/settings.h"
#include "project/slidelist.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTest>

namespace vistarel::app::test {

namespace {

// An MP3 of clicks at 120 BPM, `seconds` long, made by the ffmpeg beside the tests.
QString writeMusic(const QString& path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("aevalsrc=0.8*sin(2*PI*1500*t)*exp(-80*mod(t\\,0.5)):s=44100:d=%1")
                      .arg(seconds),
                  QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), path});
    ffmpeg.waitForFinished(60000);
    return ffmpeg.exitCode() == 0 ? path : QString();
}

void addPictures(TFormMain& w, WindowEnvironment& env, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString file = env.path(QStringLiteral("p%1.png").arg(i));
        QImage picture(32, 18, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(file);
        w.slides().appendFile(file); // no settings: 5 s each, the first fading in for 1 s
    }
}

} // namespace

class Step3TimingTest : public QObject
{
    Q_OBJECT

private slots:
    void textsInBothLanguages_data();
    void textsInBothLanguages();
    void choiceIsProjectData();
    void lengthsFollowTheChoiceAndTheMusic();
};

void Step3TimingTest::textsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("de") << "de"
                        << "Zeitablauf:"
                        << QStringList{"wie eingestellt", "an die Musik anpassen", "im Takt"};
    QTest::newRow("en") << "en"
                        << "Timing:" << QStringList{"as set", "fit to the music", "on the beat"};
}

void Step3TimingTest::textsInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    WindowEnvironment env;
    env.settings().setText(project::settingname::Language, language);
    auto w = env.showWindow();
    QCOMPARE(control<QLabel>(w.get(), "LabelStep3Timing")->text(), caption);
    auto* choice = control<QComboBox>(w.get(), "ElComboBoxStep3Timing");
    QStringList shown;
    for (int i = 0; i < choice->count(); ++i)
        shown << choice->itemText(i);
    QCOMPARE(shown, items);
}

void Step3TimingTest::choiceIsProjectData()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    auto* page = control<QWidget>(w.get(), "RzPanelStep3");
    auto* music = control<QComboBox>(w.get(), "ElComboBoxStep3Music");
    auto* choice = control<QComboBox>(w.get(), "ElComboBoxStep3Timing");
    // Shown with the music, like the music list.
    QVERIFY(!choice->isVisibleTo(page));
    music->setCurrentIndex(0);
    QVERIFY(choice->isVisibleTo(page));
    QCOMPARE(w->step3()->outputSettings().MusicTiming, 0);

    // Filling from a project is no edit; a choice of the user is.
    w->startNewProject();
    project::OutputSettings s = w->step3()->outputSettings();
    s.MusicIndex = 0;
    s.MusicTiming = 1;
    w->step3()->setOutputSettings(s);
    QVERIFY(!w->projectDirty());
    QCOMPARE(choice->currentIndex(), 1);
    choice->setCurrentIndex(2);
    emit choice->activated(2);
    QVERIFY(w->projectDirty());
    QCOMPARE(w->step3()->outputSettings().MusicTiming, 2);
    // A stored value outside the list counts as "as set"; a new project starts there too.
    s.MusicTiming = 7;
    w->step3()->setOutputSettings(s);
    QCOMPARE(w->step3()->outputSettings().MusicTiming, 0);
    w->step3()->setOutputSettings({});
    s.MusicTiming = 2;
    w->step3()->setOutputSettings(s);
    w->startNewProject();
    QCOMPARE(w->step3()->outputSettings().MusicTiming, 0);
}

void Step3TimingTest::lengthsFollowTheChoiceAndTheMusic()
{
    WindowEnvironment env;
    env.settings().setText(project::settingname::Language, QStringLiteral("en"));
    auto w = env.showWindow();
    addPictures(*w, env, 3); // 1 s fade-in and 3 × 5 s: 16 s as set
    const QString twelve = writeMusic(env.path(QStringLiteral("twelve.mp3")), 12);
    const QString two = writeMusic(env.path(QStringLiteral("two.mp3")), 2);
    QVERIFY(!twelve.isEmpty() && !two.isEmpty());
    auto* music = control<QComboBox>(w.get(), "ElComboBoxStep3Music");
    auto* choice = control<QComboBox>(w.get(), "ElComboBoxStep3Timing");
    auto* lengths = control<QLabel>(w.get(), "LabelStep3TimingLength");
    music->setCurrentIndex(0);
    QCOMPARE(lengths->text(), QString()); // no music yet

    env.desktop->fileAnswers = {{twelve}, {two}};
    control<QAbstractButton>(w.get(), "ImageStep3MusicAdd")->click();
    QTRY_COMPARE_WITH_TIMEOUT(
        lengths->text(), QStringLiteral("Show length: 0:16.00 – music length: 0:12.00"), 20000);
    for (const int mode : {1, 2}) {
        choice->setCurrentIndex(mode);
        emit choice->activated(mode);
        QTRY_COMPARE_WITH_TIMEOUT(
            lengths->text(), QStringLiteral("Show length: 0:12.00 – music length: 0:12.00"), 20000);
    }
    // Two seconds of music more cannot carry three pictures of at least 1 s and the fade-in.
    control<QAbstractButton>(w.get(), "ImageStep3MusicAdd")->click();
    QTRY_COMPARE_WITH_TIMEOUT(
        lengths->text(), QStringLiteral("Show length: 0:14.00 – music length: 0:14.00"), 20000);
    project::OutputSettings s = w->step3()->outputSettings();
    s.MusicFiles = {two};
    w->step3()->setOutputSettings(s);
    QTRY_COMPARE_WITH_TIMEOUT(
        lengths->text(),
        QStringLiteral(
            "The music is too short: the slideshow lasts at least 0:04.00, the music 0:02.00."),
        20000);
}

static const bool registered = registerTest<Step3TimingTest>("Step3TimingTest");

} // namespace vistarel::app::test

#include "step3timing_test.moc"
