// The author's addresses and names: the link labels and the feedback link
// open these addresses and the About box is built from them. The texts of
// the information windows are the stored files resources/texts/*.txt, which
// hold the same values written out (tests/qt/info_windows_test.cpp checks that
// they agree).
#pragma once

namespace ui {

inline constexpr const char* kBlogHost = "mibbet.example.com";
inline constexpr const char* kBlogAddress = "http://mibbet.example.com";
inline constexpr const char* kFeedbackAddress = "http://mibbet.example.com/FeedBack/";
inline constexpr const char* kForumHost = "52dozo.example.com";
inline constexpr const char* kAuthorEmail = "mibbet@example.com";
inline constexpr const char* kAuthorMessagingNumber = "12345678";
// The author's statement, as the About box and both information texts show it.
inline constexpr const char* kAuthorStatement = "本软件由Mibbet所写,仅供娱乐。";

}  // namespace ui
