/*
 * Reads and writes program settings through QSettings in INI format, opening a new store for every
 * call so that nothing is cached between calls. Each write is synced at once and reports failure
 * through SaveResult and a warning. The named getters wrap integer and text with first-start
 * defaults, and two free functions derive the start window geometry and interface language from
 * stored values.
 */
#include "project/settings.h"

#include <QSettings>

#include <cmath>
#include <memory>

namespace vistarel::project {

namespace {

std::unique_ptr<QSettings> openStore(const QString& iniFile)
{
    if (iniFile.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Tarvik"), QStringLiteral("Vistarel"));
    return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

// Writes the store out now; QSettings keeps the old file when the write fails (a full disk,
// no permission) and says so only through its status.
SaveResult commitStore(QSettings& store)
{
    // sync writes pending changes now, and status tells of a failed write only afterwards, so the
    // check has to follow it.
    store.sync();
    if (store.status() == QSettings::NoError)
        return {true, {}};
    const SaveResult failed{false, QStringLiteral("cannot write %1: the disk is full or the file "
                                                  "is not writable")
                                       .arg(store.fileName())};
    qWarning("%s", qPrintable(failed.error));
    return failed;
}

} // namespace

QString settingname::recent(int i)
{
    // i is not checked, so any integer forms a name: 3 gives "Recent3".
    return QStringLiteral("Recent%1").arg(i);
}

Settings::Settings() = default;

Settings::Settings(QString iniFile)
    : m_iniFile(std::move(iniFile))
{
}

bool Settings::contains(const QString& name) const
{
    return openStore(m_iniFile)->contains(name);
}

std::optional<int> Settings::integer(const QString& name) const
{
    const QVariant v = openStore(m_iniFile)->value(name);
    if (!v.isValid())
        return std::nullopt;
    // A stored value that does not convert to int, such as "abc", reads as missing rather than 0,
    // so the named getters fall back to their defaults.
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> Settings::text(const QString& name) const
{
    const QVariant v = openStore(m_iniFile)->value(name);
    if (!v.isValid())
        return std::nullopt;
    // Any present value converts to text; only a missing key gives nullopt.
    return v.toString();
}

SaveResult Settings::setInteger(const QString& name, int value)
{
    const auto store = openStore(m_iniFile);
    store->setValue(name, value);
    return commitStore(*store);
}

SaveResult Settings::setText(const QString& name, const QString& value)
{
    const auto store = openStore(m_iniFile);
    store->setValue(name, value);
    return commitStore(*store);
}

SaveResult Settings::remove(const QString& name)
{
    const auto store = openStore(m_iniFile);
    store->remove(name);
    return commitStore(*store);
}

QString Settings::lastFolder() const
{
    return text(settingname::LastFolder).value_or(QString());
}

int Settings::viewOption() const
{
    return integer(settingname::ViewOption).value_or(1);
}

int Settings::previewOption() const
{
    return integer(settingname::PreviewOption).value_or(0);
}

int Settings::imagesOption() const
{
    return integer(settingname::ImagesOption).value_or(0);
}

bool Settings::windowMaximized() const
{
    return integer(settingname::WindowMaximized).value_or(0) != 0;
}

std::optional<QString> Settings::language() const
{
    return text(settingname::Language);
}

std::optional<QString> Settings::lastOutput() const
{
    return text(settingname::LastOutput);
}

bool Settings::showStartPanel() const
{
    const auto stored = integer(settingname::ShowStartPanel);
    // A non-numeric stored value counts as missing, so the panel stays shown.
    return !(stored && *stored == 0);
}

QString Settings::updateUrl() const
{
    return text(settingname::UpdateUrl).value_or(QString());
}

StartGeometry startGeometry(const Settings& settings, double currentPpi)
{
    StartGeometry g;
    const auto left = settings.integer(settingname::WindowLeft);
    const auto top = settings.integer(settingname::WindowTop);
    if (left && top)
        g.position = QPoint(*left, *top);
    const auto savedPpi = settings.integer(settingname::SavedPPI);
    // A missing or non-positive SavedPPI means no scaling. Example: width 800 saved at 96 PPI, now
    // at 144, gives ratio 1.5 and width 1200.
    const double ratio = (savedPpi && *savedPpi > 0) ? currentPpi / *savedPpi : 1.0;
    if (const auto w = settings.integer(settingname::WindowWidth))
        g.width = static_cast<int>(std::nearbyint(*w * ratio));
    if (const auto h = settings.integer(settingname::WindowHeight))
        g.height = static_cast<int>(std::nearbyint(*h * ratio));
    g.maximized = settings.windowMaximized();
    return g;
}

QString startLanguage(const Settings& settings, const QLocale& system)
{
    // A stored empty string counts as unset and falls back to the system language.
    if (const auto stored = settings.language(); stored && !stored->isEmpty())
        return *stored;
    return system.language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("en");
}

} // namespace vistarel::project
