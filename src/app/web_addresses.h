#pragma once
// Our web addresses: the home page and the folder of the published versions.

inline constexpr const char* kAppHomePage = "https://vantor.example/";
inline constexpr const char* kAppUpdateFolder = "https://vantor.example/wvt/";
inline constexpr const char* kAppPrivacyPage = "https://vantor.example/datenschutz.html";
// The mailbox that receives support messages (and sends them when the account's
// user name is no address).
inline constexpr const char* kAppSupportMailbox = "support@vantor.example";
