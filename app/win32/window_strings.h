// The numbers of the Win32 window's texts in the string table of its resources
// (window_strings.rc), which holds each in Chinese and in English. Macros, since the resource
// compiler reads them too. A failure's text has the number IDS_FAILURE_NO_URL plus its FailureKind,
// and takes FactsOf(kind) as its arguments %1, %2, %3 (FormatMessage's inserts); the window's own
// texts have the number IDS_TEXT_CAPTION plus their WindowText.
#ifndef VANTREL_APP_WIN32_WINDOW_STRINGS_H_
#define VANTREL_APP_WIN32_WINDOW_STRINGS_H_

#define IDS_FAILURE_NO_URL 1000
#define IDS_FAILURE_BAD_URL 1001
#define IDS_FAILURE_HOST_NOT_FOUND 1002
#define IDS_FAILURE_PROXY_NOT_FOUND 1003
#define IDS_FAILURE_CANNOT_CONNECT 1004
#define IDS_FAILURE_CONNECT_TIMED_OUT 1005
#define IDS_FAILURE_STALLED 1006
#define IDS_FAILURE_TOO_SLOW 1007
#define IDS_FAILURE_NO_RESPONSE_IN_TIME 1008
#define IDS_FAILURE_TIMED_OUT 1009
#define IDS_FAILURE_CERTIFICATE_UNTRUSTED 1010
#define IDS_FAILURE_CERTIFICATE_NAME_MISMATCH 1011
#define IDS_FAILURE_SECURE_CONNECTION_FAILED 1012
#define IDS_FAILURE_TOO_MANY_REDIRECTS 1013
#define IDS_FAILURE_HEADER_TOO_LARGE 1014
#define IDS_FAILURE_NOT_HTTP 1015
#define IDS_FAILURE_NO_REPLY 1016
#define IDS_FAILURE_TRANSFER_BROKEN 1017
#define IDS_FAILURE_HTTP_ERROR 1018
#define IDS_FAILURE_CUT_AT_SIZE 1019
#define IDS_FAILURE_CUT_AT_TIME 1020
#define IDS_FAILURE_OTHER 1021

// Where a request went, as a failure's text names it: "%1 的 %2 端口" (host, port), or
// "代理服务器 %1" (the proxy).
#define IDS_PEER_HOST_PORT 1100
#define IDS_PEER_PROXY 1101

// The window's own texts (app/seam/window_texts.h), in the order of WindowText.
#define IDS_TEXT_CAPTION 1200
#define IDS_TEXT_START 1201
#define IDS_TEXT_ABOUT 1202
#define IDS_TEXT_RESULT_BOX_NAME 1203
#define IDS_TEXT_MESSAGE_TITLE 1204
#define IDS_TEXT_AUTHOR_CREDIT 1205
#define IDS_TEXT_PATTERN_FAILED 1206
#define IDS_TEXT_NO_MATCH 1207

#endif  // VANTREL_APP_WIN32_WINDOW_STRINGS_H_
