// Step 2's subtitle editor: the line and character limits, the commit to the slide the
// text belongs to, the editor-to-RTF round trip and plain subtitles of older projects.
#include "app/coverflowstrip.h"
#include "app/formmain.h"
#include "app/step2page.h"
#include "app/subtitleeditor.h"
#include "subtitle/rtfparser.h"
#include "step2support.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

namespace vistarel::app::test {

using project::TMyImageInfo;

// Qt Test class for step 2's subtitle editor; each slot builds its own Step2Window, and
// subtitleLimits_data feeds rows to subtitleLimits.
class Step2SubtitleTest : public QObject
{
    Q_OBJECT

private slots:
    void subtitleLimits_data();
    void subtitleLimits();
    void aRefusalTakesBackOnlyTheKeystrokeThatBrokeTheLimit();
    void boldLooksClearlyHeavierInTheEditor();
    void subtitleCommittedOnFocusLossToItsSlide();
    void editorRoundTripThroughTheToolbar();
    void plainSubtitleOfAnOlderProject();
};

void Step2SubtitleTest::subtitleLimits_data()
{
    // Each row gives text typed line by line, whether the page accepts it, and for a refused edit
    // the editor text left behind.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("kept"); // of a refused edit: the text before the keystroke too many
    const QString line40(40, u'x');
    // Five lines of 40 characters pass; six short lines are refused, leaving five lines plus the
    // newline typed after the fifth.
    QTest::newRow("five lines") << QStringList(5, line40).join(u'\n') << true << QString();
    QTest::newRow("sixth line") << QStringList(6, QStringLiteral("ab")).join(u'\n') << false
                                << QStringList(5, QStringLiteral("ab")).join(u'\n') + u'\n';
    // 200 characters pass and 201 are refused, leaving the first 200.
    QTest::newRow("200 characters") << QString(200, u'y') << true << QString();
    QTest::newRow("201 characters") << QString(201, u'y') << false << QString(200, u'y');
    // 200 characters followed by blanks and empty lines are accepted, so trailing whitespace
    // counts against neither limit.
    QTest::newRow("trailing blanks and lines")
        << QString(200, u'z') + QStringLiteral("   \n\n\n\n\n\n") << true << QString();
}

void Step2SubtitleTest::subtitleLimits()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, kept);
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png")});
    s.select(1);
    s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
    SubtitleTextEdit* edit = s.page->subtitleEditor()->edit();
    edit->setFocus();
    // "Hallo" is committed first so there is a record and a set changed flag to compare against.
    QTest::keyClicks(edit, QStringLiteral("Hallo"));
    s.page->TimerStep2SubtitleTimer();
    QVERIFY(s.w->projectDirty());
    const TMyImageInfo before = *s.record(1);
    QCOMPARE(subtitleText(before.Subtitle), QStringLiteral("Hallo"));

    QSignalSpy refused(s.page, &Step2Page::subtitleRefused);
    // selectAll makes the typing below replace "Hallo".
    edit->selectAll();
    for (const QString& line : typed.split(u'\n')) {
        QTest::keyClicks(edit, line);
        // Every line is followed by Return, so the typed text always ends in a newline, as the
        // "sixth line" row's kept text shows.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    s.page->TimerStep2SubtitleTimer();
    if (accepted) {
        QCOMPARE(refused.count(), 0);
        // Only a ten-character prefix of the stored text is compared, and SubtitleEdit must differ
        // from the one stored for "Hallo".
        QVERIFY(subtitleText(s.record(1)->Subtitle).startsWith(typed.left(10)));
        QVERIFY(s.record(1)->SubtitleEdit != before.SubtitleEdit);
    } else {
        QCOMPARE(refused.count(), 1);
        QCOMPARE(s.page->subtitleEditor()->plainText(), kept);
        // In the text read back line breaks appear as '|', so they are turned into newlines and
        // both sides trimmed before comparing.
        QCOMPARE(subtitleText(s.record(1)->Subtitle).replace(u'|', u'\n').trimmed(),
                 kept.trimmed());
    }
    // Deleting every character empties both fields.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QStringLiteral("  "));
    // After Delete only two blanks remain, which count as empty, so both Subtitle and SubtitleEdit
    // become empty strings.
    s.page->TimerStep2SubtitleTimer();
    QCOMPARE(s.record(1)->Subtitle, QString());
    QCOMPARE(s.record(1)->SubtitleEdit, QString());
}

// Six keys typed between two ticks push the text past 200 characters, and the refusal removes only
// the last key, not all six.
void Step2SubtitleTest::aRefusalTakesBackOnlyTheKeystrokeThatBrokeTheLimit()
{
    Step2Window s({QStringLiteral("a.png")});
    s.select(0);
    s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
    SubtitleTextEdit* edit = s.page->subtitleEditor()->edit();
    edit->setFocus();
    // 195 plus "KLMNO" is exactly 200, so "Q" is the 201st character and the only one taken back.
    const QString start(195, u'x');
    QTest::keyClicks(edit, start);
    s.page->TimerStep2SubtitleTimer();
    // The last allowed characters and one more, typed between two ticks of the timer.
    QTest::keyClicks(edit, QStringLiteral("KLMNOQ"));
    s.page->TimerStep2SubtitleTimer();
    QCOMPARE(s.page->subtitleEditor()->plainText(), start + QStringLiteral("KLMNO"));
    QCOMPARE(subtitleText(s.record(0)->Subtitle), start + QStringLiteral("KLMNO"));
}

void Step2SubtitleTest::boldLooksClearlyHeavierInTheEditor()
{
    // The ink above the field's grey, of the editor showing "Fett" in the default font.
    const auto ink = [](bool bold) {
        SubtitleEditor editor(nullptr);
        editor.resize(600, 240);
        editor.edit()->setPlainText(QStringLiteral("Fett"));
        editor.edit()->selectAll();
        editor.setBold(bold);
        // Moving the cursor to the end clears the selection so its highlight is not counted as
        // ink.
        editor.edit()->moveCursor(QTextCursor::End);
        const QImage shot = editor.edit()->viewport()->grab().toImage();
        // Each pixel adds max(0, gray − 0x3F): a pixel at gray 0x7F adds 64, one at or below 0x3F
        // adds nothing.
        double sum = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                sum += std::max(0, qGray(shot.pixel(x, y)) - 0x3F);
        return sum;
    };
    const double regular = ink(false);
    QVERIFY(regular > 0);
    // The measured ratio is printed in the failure message.
    QVERIFY2(ink(true) / regular >= 1.25, qPrintable(QString::number(ink(true) / regular)));
}

// A click on the strip right after typing commits the text to the slide it was typed on, not to
// the slide the click selects.
void Step2SubtitleTest::subtitleCommittedOnFocusLossToItsSlide()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                   QStringLiteral("d.png")});
    s.select(2);
    s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
    SubtitleTextEdit* edit = s.page->subtitleEditor()->edit();
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("Dritter"));
    // At once a click on the strip: the press moves the focus before it selects.
    CoverFlowStrip* strip = s.page->strip();
    // The point lies right of the centre by two thirds of the strip's height, which selects the
    // next slide, index 3.
    const QPoint right(strip->width() / 2 + strip->height() * 2 / 3, strip->height() / 2);
    QTest::mouseClick(strip, Qt::LeftButton, {}, right);
    QCOMPARE(strip->currentIndex(), 3);
    // Slide 2 now holds the text and a non-empty SubtitleEdit, while slide 3 has no record and its
    // editor is empty.
    QVERIFY(s.record(2));
    QCOMPARE(subtitleText(s.record(2)->Subtitle), QStringLiteral("Dritter"));
    QVERIFY(!s.record(2)->SubtitleEdit.isEmpty());
    QVERIFY(!s.record(3));
    QCOMPARE(s.page->subtitleEditor()->plainText(), QString());
    // Back on the third slide the editor shows it again from its snapshot.
    s.select(2);
    QCOMPARE(s.page->subtitleEditor()->plainText(), QStringLiteral("Dritter"));
    // The reloaded editor's RTF equals the stored Subtitle exactly.
    QCOMPARE(s.page->subtitleEditor()->rtf(), s.record(2)->Subtitle);

    // Leaving the page keeps what was just typed.
    QTest::keyClicks(edit, QStringLiteral(" und mehr"));
    // Hiding the page commits without a timer tick.
    s.page->hide();
    QCOMPARE(subtitleText(s.record(2)->Subtitle), QStringLiteral("Dritter und mehr"));
}

// Builds formatted text through the toolbar calls, checks the RTF read back by ParseRtf run by
// run, then the snapshot round trip.
void Step2SubtitleTest::editorRoundTripThroughTheToolbar()
{
    Step2Window s({QStringLiteral("a.png")});
    s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
    SubtitleEditor* editor = s.page->subtitleEditor();
    SubtitleTextEdit* edit = editor->edit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Hallo "));
    editor->setBold(true);
    QTest::keyClicks(edit, QStringLiteral("Welt"));
    editor->setBold(false);
    // Shift+Return breaks the line inside paragraph 0, so "zwei" is run 4 after the "\n" run; the
    // plain Return after it starts paragraph 1.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier); // a line break
    editor->setItalic(true);
    editor->setTextColour(QColor(0xFF, 0x3B, 0x30));
    QTest::keyClicks(edit, QStringLiteral("zwei"));
    QTest::keyClick(edit, Qt::Key_Return);
    editor->setAlignment(Qt::AlignRight);
    editor->setItalic(false);
    editor->setTextColour(Qt::white);
    editor->growFont();
    editor->setUnderline(true);
    editor->setStrikeOut(true);
    // insertPlainText uses the current character format, so "Größer" gets the grown size,
    // underline, strike and white.
    edit->insertPlainText(QStringLiteral("Größer")); // typed in the current format
    // The first word one step smaller afterwards, through a selection.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    // Shrinking the selected "Hallo" makes it smaller than the default: size 48 against 56 for the
    // space after it.
    editor->shrinkFont();

    const subtitle::TRtfDoc doc = subtitle::ParseRtf(editor->rtf());
    QCOMPARE(doc.Paras.size(), size_t(2));
    const auto run = [&](size_t p, size_t r) { return doc.Paras.at(p).Runs.at(r); };
    // The first paragraph has Align 1, the right-aligned second Align 2.
    QCOMPARE(doc.Paras[0].Align, 1);
    QCOMPARE(doc.Paras[0].Runs.size(), size_t(5));
    QCOMPARE(run(0, 0).Text, QStringLiteral("Hallo"));
    QCOMPARE(run(0, 0).Size, 48); // 32 px
    QCOMPARE(run(0, 1).Text, QStringLiteral(" "));
    QCOMPARE(run(0, 1).Size, 56); // 37 px
    QCOMPARE(run(0, 2).Text, QStringLiteral("Welt"));
    QVERIFY(run(0, 2).Bold);
    QCOMPARE(run(0, 3).Text, QStringLiteral("\n")); // typed plain
    QVERIFY(!run(0, 3).Bold && !run(0, 3).Italic);
    QCOMPARE(run(0, 4).Text, QStringLiteral("zwei"));
    QVERIFY(run(0, 4).Italic && !run(0, 4).Bold);
    // QColor(0xFF, 0x3B, 0x30) reads back as 0x303BFF: red in the lowest byte, blue in the
    // highest.
    QCOMPARE(doc.ColorOf(run(0, 4).ColorIdx, 0), 0x303BFFu);
    QCOMPARE(doc.Paras[1].Align, 2);
    QCOMPARE(run(1, 0).Text, QStringLiteral("Größer"));
    QCOMPARE(run(1, 0).Size, 63); // 42 px
    QVERIFY(run(1, 0).Underline && run(1, 0).Strike && !run(1, 0).Italic);
    QCOMPARE(doc.ColorOf(run(1, 0).ColorIdx, 0), 0xFFFFFFu);
    for (const auto& para : doc.Paras)
        for (const auto& r : para.Runs)
            QCOMPARE(doc.FontName(r.FontIdx), QStringLiteral("Tahoma"));

    // The snapshot brings back the same content.
    const QByteArray snapshot = editor->saveSnapshot();
    const QString rtf = editor->rtf();
    // Loading an empty snapshot clears the editor.
    editor->loadSnapshot({});
    QCOMPARE(editor->plainText(), QString());
    editor->loadSnapshot(snapshot);
    QCOMPARE(editor->rtf(), rtf);
    // Reloaded, the document spells inherited formats out once; from then on it is stable.
    const QByteArray reloaded = editor->saveSnapshot();
    editor->loadSnapshot(reloaded);
    // A second save after the reload equals the first reloaded snapshot.
    QCOMPARE(editor->saveSnapshot(), reloaded);
    QCOMPARE(editor->rtf(), rtf);
}

// A plain-text Subtitle with font fields, as older projects store it, is shown converted into the
// editor's RTF without counting as an edit.
void Step2SubtitleTest::plainSubtitleOfAnOlderProject()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png")});
    auto plain = std::make_unique<TMyImageInfo>();
    plain->Subtitle = QStringLiteral("  Alter Text ");
    plain->Font = QStringLiteral("DejaVu Serif");
    // In the byte order ColorOf reads back, 0x0000FF is red.
    plain->FontColor = 0x0000FF; // red
    // FontSize 0 comes out as a bold run of RTF size 68.
    plain->FontSize = 0;
    s.w->slides().setSettings(0, std::move(plain));
    auto rtfOnly = std::make_unique<TMyImageInfo>();
    rtfOnly->Subtitle = QStringLiteral("{\\rtf1 Nur RTF}");
    s.w->slides().setSettings(1, std::move(rtfOnly));
    s.select(1);
    // Slide 1's Subtitle is the bare "{\rtf1 Nur RTF}", and its editor shows nothing.
    QCOMPARE(s.page->subtitleEditor()->plainText(), QString());
    s.select(0);
    const subtitle::TRtfDoc doc = subtitle::ParseRtf(s.page->subtitleEditor()->rtf());
    QCOMPARE(doc.Paras.size(), size_t(1));
    const subtitle::TRtfRun r = doc.Paras[0].Runs.at(0);
    // The leading and trailing blanks are kept as stored.
    QCOMPARE(r.Text, QStringLiteral("  Alter Text "));
    QCOMPARE(doc.FontName(r.FontIdx), QStringLiteral("DejaVu Serif"));
    QCOMPARE(r.Size, 68); // 34 points
    QVERIFY(r.Bold);
    QCOMPARE(doc.ColorOf(r.ColorIdx, 0), 0x0000FFu);
    // Showing it is no edit; the record keeps its plain text until the user types.
    s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
    // A tick after only showing the text leaves the plain Subtitle unchanged and the changed flag
    // clear.
    s.page->TimerStep2SubtitleTimer();
    QCOMPARE(s.record(0)->Subtitle, QStringLiteral("  Alter Text "));
    QVERIFY(!s.w->projectDirty());
}

// The result initialises a namespace-scope constant, so registerTest runs during static
// initialisation.
static const bool registered = registerTest<Step2SubtitleTest>("Step2SubtitleTest");

} // namespace vistarel::app::test

#include "step2subtitle_test.moc"
