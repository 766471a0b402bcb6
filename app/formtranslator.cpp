/*
 * Applies a language file to a form by key. translatableObjects gathers the named children of a
 * root widget, leaving out Qt's internal objects, some widget kinds and an ignore list.
 * textSlotsOf turns each object into TextSlots, each pairing a key such as "Name_Property" or
 * "Name_Property[i]" with a getter and a setter. translateForm then sets each slot whose key the
 * file holds. markProgramTexts stores per object the property names it lists, and isProgramText
 * checks a slot against them.
 */
#include "app/formtranslator.h"

#include "lang/languagefile.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <optional>

namespace vistarel::app {

namespace {

// The scalar text properties of the key scheme (the list properties follow below).
const QStringList kScalarProperties{
    QStringLiteral("Caption"),       QStringLiteral("CapacityDescription"),
    QStringLiteral("FreeDescription"), QStringLiteral("Description"),
    QStringLiteral("Filter"),        QStringLiteral("Title"),
    QStringLiteral("CommandLinkHint"), QStringLiteral("BrowseDialogText"),
    QStringLiteral("Content"),       QStringLiteral("Footer"),
    QStringLiteral("Instruction"),   QStringLiteral("WindowTitle"),
    QStringLiteral("Hint")};
// Only these three list properties produce indexed keys.
const QStringList kListProperties{QStringLiteral("Tabs"), QStringLiteral("Items"),
                                  QStringLiteral("CustomButtons")};

// For example, an object named ButtonOk with the property Caption gives the key ButtonOk_Caption.
QString keyOf(const QObject* object, const QString& property)
{
    return object->objectName() + u'_' + property;
}

QString listKeyOf(const QObject* object, const QString& property, int index)
{
    // The index counts from zero: the second tab of TabsMain gives TabsMain_Tabs[1].
    return QStringLiteral("%1_%2[%3]").arg(object->objectName(), property).arg(index);
}

// A Q_PROPERTY of exactly the given name and type, if the object declares one.
bool hasProperty(const QObject* object, const QString& name, QMetaType::Type type)
{
    const QMetaObject* meta = object->metaObject();
    // The name is looked up as Latin-1. A property of the same name but another type does not
    // count, so a string-list property is never taken as a scalar one.
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    return index >= 0 && meta->property(index).metaType().id() == type;
}

std::optional<TextSlot> captionSlot(QObject* object, const QString& key)
{
    // Caption maps to the text of a label or any button kind, or to the title of a group box. Any
    // other kind gives no slot.
    if (auto* label = qobject_cast<QLabel*>(object))
        return TextSlot{key, [label] { return label->text(); },
                        [label](const QString& t) { label->setText(t); }};
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return TextSlot{key, [button] { return button->text(); },
                        [button](const QString& t) { button->setText(t); }};
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return TextSlot{key, [group] { return group->title(); },
                        [group](const QString& t) { group->setTitle(t); }};
    return std::nullopt;
}

std::optional<TextSlot> scalarSlot(QObject* object, const QString& property)
{
    const QString key = keyOf(object, property);
    const QByteArray name = property.toLatin1();
    // A declared string property wins over the widget-kind fallbacks below. The lambdas hold the
    // raw object pointer, so a slot may only be used while its object lives.
    if (hasProperty(object, property, QMetaType::QString))
        return TextSlot{key, [object, name] { return object->property(name).toString(); },
                        [object, name](const QString& t) { object->setProperty(name, t); }};
    if (property == u"Caption")
        return captionSlot(object, key);
    // Hint falls back to the tooltip of any widget.
    if (property == u"Hint") {
        if (auto* widget = qobject_cast<QWidget*>(object))
            return TextSlot{key, [widget] { return widget->toolTip(); },
                            [widget](const QString& t) { widget->setToolTip(t); }};
    }
    return std::nullopt;
}

void addListSlots(QList<TextSlot>& result, QObject* object, const QString& property)
{
    if (hasProperty(object, property, QMetaType::QStringList)) {
        const QByteArray name = property.toLatin1();
        // The number of slots is fixed when they are built. The setter reads the list again and
        // skips an index at or past the list's current end instead of growing it.
        const int count = int(object->property(name).toStringList().size());
        for (int i = 0; i < count; ++i)
            result << TextSlot{listKeyOf(object, property, i),
                              [object, name, i] { return object->property(name).toStringList().value(i); },
                              [object, name, i](const QString& t) {
                                  QStringList list = object->property(name).toStringList();
                                  if (i < list.size()) {
                                      list[i] = t;
                                      object->setProperty(name, list);
                                  }
                              }};
        return;
    }
    // Without such a property, Items falls back to combo-box or list-widget items and Tabs to the
    // tabs of a tab widget or tab bar. Other kinds add nothing.
    if (property == u"Items") {
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                result << TextSlot{listKeyOf(object, property, i),
                                  [combo, i] { return combo->itemText(i); },
                                  [combo, i](const QString& t) { combo->setItemText(i, t); }};
        } else if (auto* list = qobject_cast<QListWidget*>(object)) {
            // The item is fetched again on each call by its row, so the slot follows whatever item
            // holds that row.
            for (int i = 0; i < list->count(); ++i)
                result << TextSlot{listKeyOf(object, property, i),
                                  [list, i] { return list->item(i)->text(); },
                                  [list, i](const QString& t) { list->item(i)->setText(t); }};
        }
    } else if (property == u"Tabs") {
        if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                result << TextSlot{listKeyOf(object, property, i),
                                  [tabs, i] { return tabs->tabText(i); },
                                  [tabs, i](const QString& t) { tabs->setTabText(i, t); }};
        } else if (auto* bar = qobject_cast<QTabBar*>(object)) {
            for (int i = 0; i < bar->count(); ++i)
                result << TextSlot{listKeyOf(object, property, i),
                                  [bar, i] { return bar->tabText(i); },
                                  [bar, i](const QString& t) { bar->setTabText(i, t); }};
        }
    }
}

bool isSkippedKind(const QObject* object)
{
    // Splitters and their handles, timers, menus and actions are skipped whatever their names.
    return qobject_cast<const QSplitter*>(object) || qobject_cast<const QSplitterHandle*>(object) ||
           qobject_cast<const QTimer*>(object) || qobject_cast<const QMenu*>(object) ||
           qobject_cast<const QAction*>(object);
}

} // namespace

QList<TextSlot> textSlotsOf(QObject* object)
{
    QList<TextSlot> result;
    // Scalar slots come first, in kScalarProperties order, then the list slots. translateForm sets
    // them in this order.
    for (const QString& property : kScalarProperties) {
        if (auto slot = scalarSlot(object, property))
            result << *slot;
    }
    for (const QString& property : kListProperties)
        addListSlots(result, object, property);
    return result;
}

const QStringList& translationIgnoreList()
{
    // Objects with these names are left out in translatableObjects, whatever their kind.
    static const QStringList names{QStringLiteral("LabelVersion"),
                                   QStringLiteral("ElComboBoxAutoEffectsDuration"),
                                   QStringLiteral("ElComboBoxStep2ImageDuration"),
                                   QStringLiteral("ElComboBoxStep2TransitionDuration"),
                                   QStringLiteral("ElComboBoxStep2MotionStrength"),
                                   QStringLiteral("LabelStep2Number")};
    return names;
}

QList<QObject*> translatableObjects(QWidget* root)
{
    QList<QObject*> objects;
    // findChildren searches at every depth, so nested widgets are included. Unnamed objects and
    // qt_ children have no stable key and are skipped.
    for (QObject* object : root->findChildren<QObject*>()) {
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || isSkippedKind(object) ||
            translationIgnoreList().contains(name))
            continue;
        objects << object;
    }
    return objects;
}

void markProgramTexts(QObject* object, const QStringList& properties)
{
    // This is stored as a dynamic property on the object and read back by isProgramText.
    object->setProperty("programTexts", properties);
}

bool isProgramText(const QObject* object, const TextSlot& slot)
{
    // The property is the part of the key after "Name_", without an index.
    QString property = slot.key.mid(object->objectName().size() + 1);
    // For ButtonOk_Caption the mid gives Caption. For TabsMain_Tabs[2] it gives Tabs[2], cut at
    // '[' to Tabs. With no '[', indexOf returns -1 and left(-1) keeps the whole string. An object
    // without the property yields an empty list, so the result is false.
    property = property.left(property.indexOf(u'['));
    return object->property("programTexts").toStringList().contains(property);
}

void translateForm(QWidget* root, const lang::LanguageFile& file)
{
    for (QObject* object : translatableObjects(root)) {
        for (const TextSlot& slot : textSlotsOf(object)) {
            // A key the file lacks leaves the current text in place, so a partial language file
            // changes only what it holds.
            if (const auto text = file.text(slot.key))
                slot.set(*text);
        }
    }
}

} // namespace vistarel::app
