// Message boxes and the fatal-error report: in-page modal dialogs over the
// windows they block, each waited for by a nested loop.
#pragma once

namespace frame::web {

// The page's box `box` was dismissed: with its OK button (Enter, Esc and the
// close button choose it too) or without an answer.
void BoxAnswered(int box, bool ok);

}  // namespace frame::web
