#pragma once
#include <QString>

// The fixed table of help topics: topic k (0 to 24) is list item k of the topic
// list, has its own window caption and document area k of the document window.
namespace HelpTopics {

constexpr int Count = 25;

// The line shown in the topic list.
QString listItem(int topic);
// The document window's caption while the topic is shown.
QString caption(int topic);

} // namespace HelpTopics
