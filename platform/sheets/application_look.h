// The look every program of the suite shares: one Japanese interface font and Qt's own texts in
// Japanese.
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

class QApplication;

namespace qv::sheets {

// The family and point size of every window's text.
inline constexpr char kInterfaceFontFamily[] = "IPAPGothic";
inline constexpr int kInterfaceFontPoints = 9;

// Qt's Japanese translation (file dialogs, standard buttons), loaded but not installed; null
// when it is not installed on the system.
std::unique_ptr<QTranslator> LoadQtJapanese();

// Makes the interface font the application's font for all its text, installs the font
// substitutions and, once per application, Qt's Japanese translation.
void ApplyApplicationLook(QApplication& application);

// The running program's file name ("qv620", "qv620pap"), for an application object a library
// makes on the program's behalf; fallback when it cannot be read.
QString RunningProgramName(const QString& fallback);

}  // namespace qv::sheets
