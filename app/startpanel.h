#pragma once

#include "app/overlaypanel.h"

class QLabel;

namespace vistarel::project {
class Settings;
}

namespace vistarel::app {

class BoxGlyph;
class RecentList;

// The start panel RzPanelStart (560 × 444, centred): welcome texts, the buttons "Neues
// Projekt" and "Projekt öffnen...", the recent projects, the switch "Beim Start nicht
// mehr anzeigen" and "Schließen"; above the buttons, when a window was left with unsaved
// changes, the offer to restore or discard them (the panel grows by its height). It only
// reports the user's choices; the window performs them.
class StartPanel : public OverlayPanel
{
    Q_OBJECT

public:
    StartPanel(project::Settings& settings, QWidget* parent);

    // Shown when the window is shown, unless the user switched it off; always while it
    // offers a recovery file (recoveryDetails not empty).
    void showAtStart(const QString& recoveryDetails = {});
    // The offer to restore or discard what a window left unsaved; an empty text hides it.
    void setRecoveryOffer(const QString& details);
    bool offersRecovery() const;
    // Fills the recent list from the settings (existing files only).
    void fillRecentList();
    bool startNoShow() const { return FStartNoShow; }
    RecentList* recentList() const { return m_recent; }

signals:
    void openRequested();                  // "Projekt öffnen..."
    void recentRequested(const QString& path);
    void restoreRequested(); // "Wiederherstellen"
    void discardRequested(); // "Verwerfen"

private:
    void toggleStartNoShow();
    void recentClicked(int row);

    QWidget* buildRecoveryBox();

    project::Settings& m_settings;
    QWidget* m_recoveryBox = nullptr;
    QLabel* m_recoveryDetails = nullptr;
    RecentList* m_recent;
    BoxGlyph* m_box;
    bool FStartNoShow = false;
};

} // namespace vistarel::app
