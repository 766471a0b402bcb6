#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QTabWidget;

namespace vistarel::project {
class Settings;
class TMyImageInfo;
} // namespace vistarel::project

namespace vistarel::app {

class AutoEffectsPanel;
class ClickLabel;
class CoverFlowStrip;
class MotionEditorPanel;
class PreviewPlayer;
struct PreviewMotion;
class PictureIcon;
class PreviewView;
class QuestionPanel;
class SubtitleEditor;
class TFormMain;

// The step-2 strip size rule for a window height (design pixels): below 968 the two
// strip-size icons are hidden and a large-strip layout (settings area at 478) falls back
// to the normal one (strip 200 high, settings area 200 taller at 278).
inline constexpr int kLargeStripMinWindowHeight = 968;
inline constexpr int kNormalStripBottomTop = 278;
inline constexpr int kLargeStripBottomTop = 478;

struct Step2StripDecision
{
    bool showSizeIcons = true;
    bool fallBackToNormal = false;
};
Step2StripDecision step2StripRule(int windowHeight, int bottomPanelTop);

// Step 2, RzPanelStep2: the slide settings editor. The cover-flow strip selects the
// current slide; the tabs show and edit its record (every user edit is stored at once
// and marks the project as changed; filling the controls from a record is no edit); the
// preview plays the transition into it. The page never owns records: it edits the
// window's slide list.
class Step2Page : public QWidget
{
    Q_OBJECT

public:
    explicit Step2Page(TFormMain& form);
    ~Step2Page() override;

    // ---- calls of the window -------------------------------------------------------
    // Start sequence: ImagesOption (only 1 changes anything).
    void restoreStartSettings(const project::Settings& settings);
    // The window's resize rule: called with the new window height on every resize.
    void applyWindowHeight(int windowHeight);
    // After the window was moved, resized, maximised or restored: replay the preview
    // while the page is shown.
    void refreshPreview();
    // Commits a subtitle edit the timer has not taken yet to the slide it belongs to
    // (before the language changes; leaving the page and loading another slide's
    // subtitle do it themselves).
    void commitSubtitleEdit();

    // ---- wizard ----------------------------------------------------------------------
    // The strip the wizard fills with the slides' files when step 2 is entered.
    CoverFlowStrip* strip() const { return m_strip; }
    // Hides the three overlay panels (leaving step 2).
    void closeOverlays();

    // ---- the operations of the page --------------------------------------------------
    // The selected strip item, -1 when none.
    int currentSlide() const;
    void ShowSlideSettings();
    void StoreSlideSettings();
    void ShowStep2Preview(bool stillOnly);
    // The size the preview's pictures are made at, in device pixels.
    QSize previewFrameSize() const;
    void SetMediaKindControls(bool isClip);
    void InitSubtitleEditor();
    void LoadSubtitleEditor();
    void TimerStep2SubtitleTimer();
    void rememberSubtitleWithinLimits();
    void restoreGoodSubtitle();
    void SyncAutoEffectNames();
    void ImageStep2ImagesLargeClick();
    void ImageStep2ImagesNormalClick();
    bool isLargeStrip() const { return m_bottomTop == kLargeStripBottomTop; }

    // ---- parts, for the window's tests and review scenes -------------------------------
    QTabWidget* tabs() const { return m_tabs; }
    QComboBox* durationList() const { return m_duration; }
    QComboBox* stretchList() const { return m_stretch; }
    QComboBox* blurList() const { return m_blur; }
    QListWidget* transitionList() const { return m_transitions; }
    QComboBox* transitionDurationList() const { return m_transitionDuration; }
    QComboBox* audioList() const { return m_audio; }
    QComboBox* motionList() const { return m_motion; }
    QComboBox* motionStrengthList() const { return m_motionStrength; }
    ClickLabel* motionViewsLink() const { return m_motionViews; }
    MotionEditorPanel* motionEditor() const { return m_motionEditor; }
    SubtitleEditor* subtitleEditor() const { return m_editor; }
    PreviewPlayer* previewPlayer() const { return m_player; }
    PreviewView* previewView() const { return m_view; }
    QLabel* counter() const { return m_counter; }
    QuestionPanel* applyToAllPanel() const { return m_applyToAll; }
    QuestionPanel* effectsApplyToAllPanel() const { return m_effectsApplyToAll; }
    AutoEffectsPanel* autoEffectsPanel() const { return m_autoEffects; }
    PictureIcon* normalIcon() const { return m_normalIcon; }
    PictureIcon* largeIcon() const { return m_largeIcon; }
    QWidget* settingsArea() const { return m_bottom; }

    static constexpr int kDisplayTab = 0;
    static constexpr int kEffectsTab = 1;
    static constexpr int kSubtitleTab = 2;
    static constexpr int kAudioTab = 3;

signals:
    // A subtitle edit over the limits was refused (the window beeps).
    void subtitleRefused();
    // "Zurück" and "Weiter" (RzBmpButtonStep2Back, RzBmpButtonStep2Next) were clicked.
    void backRequested();
    void nextRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // building (step2page.cpp)
    void buildTop();
    void buildTabs();
    QWidget* buildDisplayTab();
    QWidget* buildEffectsTab();
    QWidget* buildAudioTab();
    void buildPreview();
    void buildPanels();
    void connectControls();
    void layoutPage();
    void layoutSettingsArea();
    void setStripLayout(bool large);
    void showIconPictures();
    void rememberListPositions();
    void languageChanged();

    // settings and handlers (step2settings.cpp)
    void storeSlideSettings(int index);
    void storeSubtitle(int index, const QString& rtf, const QString& snapshotHex);
    void endSubtitleTyping();
    void recordsRestored(int first, int count);
    void writeCounter();
    void selectionChanged();
    void transitionChosen();
    void ElComboBoxStep2StretchChange();
    void ElComboBoxStep2BlurChange();
    void LabelStep2TransitionRepeatClick();
    void applyViewSettingsToAll();
    void applyEffectSettingsToAll();
    void applyAutomaticEffects();

    // motion (step2motion.cpp)
    void buildMotionControls(QGridLayout* grid, QWidget* page, int row);
    void showMotionSettings(const project::TMyImageInfo* record);
    void updateMotionControls();
    // Writes the motion lists and views into the record; whether anything changed.
    bool storeMotionSettings(project::TMyImageInfo& record);
    // Stores `value` of a list at `position` into a record's field; a list without
    // selection (position -1) keeps the stored value. Whether the field changed.
    template <typename T> static bool storeField(T& field, int position, T value)
    {
        if (position < 0 || field == value)
            return false;
        field = value;
        return true;
    }
    void motionChosen();
    void openMotionEditor();
    void motionViewsApplied(const QRectF& start, const QRectF& end);
    // The output's frame as step 3 has it (Full HD when its fields hold no size).
    QSize outputFrame() const;
    std::optional<PreviewMotion> previewMotion(int index) const;

    // subtitle (step2subtitle.cpp)
    void LoadEditorSnapshot(const QByteArray& snapshot);
    bool subtitleEditorShowing() const;
    // Takes the editor's content for slide index when it changed: refused over the
    // limits, otherwise stored (storeControls: with the controls' values, as the
    // timer does for the current slide).
    void commitSubtitle(int index, bool storeControls);

    TFormMain& m_form;

    QLabel* m_title = nullptr;
    QLabel* m_counter = nullptr;
    PictureIcon* m_normalIcon = nullptr;
    PictureIcon* m_largeIcon = nullptr;
    CoverFlowStrip* m_strip = nullptr;
    QWidget* m_bottom = nullptr; // RzPanelStep2Bottom
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_duration = nullptr;
    QComboBox* m_stretch = nullptr;
    QComboBox* m_blur = nullptr;
    QListWidget* m_transitions = nullptr;
    QComboBox* m_transitionDuration = nullptr;
    QComboBox* m_audio = nullptr;
    QComboBox* m_motion = nullptr;
    QComboBox* m_motionStrength = nullptr;
    ClickLabel* m_motionViews = nullptr;
    MotionEditorPanel* m_motionEditor = nullptr;
    // The current slide's own views, as shown and stored with the lists.
    QRectF m_motionStart;
    QRectF m_motionEnd;
    SubtitleEditor* m_editor = nullptr;
    QWidget* m_previewArea = nullptr;
    ClickLabel* m_repeat = nullptr;
    PreviewView* m_view = nullptr;
    PreviewPlayer* m_player = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_next = nullptr;
    QuestionPanel* m_applyToAll = nullptr;
    QuestionPanel* m_effectsApplyToAll = nullptr;
    AutoEffectsPanel* m_autoEffects = nullptr;
    QTimer TimerStep2Subtitle;

    int m_bottomTop = kNormalStripBottomTop;
    bool InsideScroll = false;
    int m_transitionRowAtPress = -1;
    std::optional<bool> m_pendingPreview; // asked for while the page was hidden

    // a subtitle typing burst: one undo step
    static constexpr int kTypingPauseMs = 3000;
    int m_typingSlide = -1;
    QElapsedTimer m_typingClock;

    // the subtitle editor's state
    bool FSubBusy = false;
    QColor FSubColor;
    int FSubIdx = -1;
    QString FSubLastRtf;
    QByteArray FSubGoodState;
    QByteArray FSubEmptyState;

    // list positions kept across a language load
    struct ListPositions
    {
        int duration, stretch, blur, transition, transitionDuration, audio, autoTarget,
            autoDuration, motion, motionStrength;
    };
    ListPositions m_positions{};
};

} // namespace vistarel::app
