// Showing a help topic: the help file is a folder of HTML pages, the topic the page inside it
// ("::html/help_page_docset.htm"); the desktop's browser shows it.
#pragma once

#include <QUrl>
#include <string>
#include <string_view>

namespace qv::ui {

// The page a help file and topic name: "<help file>/html/help_page_docset.htm".
QUrl HelpTopicUrl(std::u16string_view helpFile, std::u16string_view topic);
// Opens it with QDesktopServices; a missing page shows nothing.
void ShowHelpTopic(std::u16string_view helpFile, std::u16string_view topic);

}  // namespace qv::ui
