// What a screen reader finds in a window without a name: the controls of its accessibility tree
// (hidden ones too, which the tree still lists) whose name is empty.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qv::ui::testing {

inline bool NeedsAName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Slider:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::PageTab:
      return true;
    default:
      return false;
  }
}

// "role Class(objectName)" of each unnamed control under root; a combo box's own popup list is
// named by the combo box.
inline void CollectUnnamed(QAccessibleInterface* node, QStringList& unnamed, int depth = 0) {
  if (!node || depth > 40) return;
  if (NeedsAName(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
    QObject* object = node->object();
    unnamed << QStringLiteral("%1 %2(%3)")
                   .arg(static_cast<int>(node->role()))
                   .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("-"),
                        object ? object->objectName() : QString());
  }
  if (node->role() == QAccessible::ComboBox) return;
  for (int i = 0; i < node->childCount(); ++i) CollectUnnamed(node->child(i), unnamed, depth + 1);
}

inline QStringList UnnamedAccessibles(QWidget* root) {
  QStringList unnamed;
  CollectUnnamed(QAccessible::queryAccessibleInterface(root), unnamed);
  return unnamed;
}

}  // namespace qv::ui::testing
