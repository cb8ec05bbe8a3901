#pragma once
// Qt's own windows and buttons (the print set-up, the file dialog, the standard
// buttons) in Brazilian Portuguese, as the program's windows speak.

#include <QString>

class QTranslator;

// Loads Qt's Brazilian Portuguese translation from the folder (by default the one Qt
// keeps its translations in) and installs it in the application, which owns it. Without
// the file, or with one that does not load, nothing is installed: Qt's windows stay in
// English and the program goes on. The translator installed, or null.
QTranslator* Instala_Traducao_Qt(const QString& pasta = QString());
