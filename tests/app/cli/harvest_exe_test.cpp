// vantrel-harvest.exe as a Windows process: started with CreateProcess, its standard output and
// error read through pipes, against a Winsock loopback server in this test program.
#include <windows.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/loopback_server.h"

namespace vantrel {
namespace {

struct Outcome {
  bool started = false;
  bool finished = false;
  DWORD exitCode = 0;
  std::string out;
  std::string err;
};

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
  out.pop_back();
  return out;
}

// One argument quoted for CommandLineToArgvW (no argument here ends in a backslash).
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  for (wchar_t c : argument) {
    if (c == L'"') out += L'\\';
    out += c;
  }
  return out + L"\"";
}

std::string ReadAll(HANDLE pipe) {
  std::string out;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  return out;
}

// The environment block of this process with the variables named in `unset` left out and the
// `set` ones ("NAME=value") added.
std::wstring EnvironmentBlock(const std::vector<std::wstring>& set,
                              const std::vector<std::wstring>& unset) {
  std::wstring block;
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* entry = own; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::wstring text = entry;
    const std::wstring name = text.substr(0, text.find(L'=', 1));
    bool drop = false;
    for (const std::wstring& gone : unset) {
      drop = drop || CompareStringOrdinal(name.c_str(), -1, gone.c_str(), -1, TRUE) == CSTR_EQUAL;
    }
    for (const std::wstring& added : set) {
      const std::wstring addedName = added.substr(0, added.find(L'='));
      drop =
          drop || CompareStringOrdinal(name.c_str(), -1, addedName.c_str(), -1, TRUE) == CSTR_EQUAL;
    }
    if (!drop) block += text + L'\0';
  }
  FreeEnvironmentStringsW(own);
  for (const std::wstring& added : set) block += added + L'\0';
  return block + L'\0';
}

// Runs the program with `args` (UTF-8), waiting up to a minute for it to end; its environment is
// this process's with the variables in `unset` left out and those in `set` ("NAME=value") added.
Outcome RunProgram(const std::vector<std::string>& args, const std::vector<std::wstring>& set = {},
                   const std::vector<std::wstring>& unset = {}) {
  Outcome outcome;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) return outcome;
  if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) return outcome;
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

  std::wstring command = Quoted(Wide(VANTREL_HARVEST_PROGRAM));
  for (const std::string& a : args) command += L" " + Quoted(Wide(a));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  std::wstring environment = EnvironmentBlock(set, unset);
  outcome.started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                   CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                                   environment.data(), nullptr, &startup, &process) != 0;
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (outcome.started) {
    std::thread errReader([&] { outcome.err = ReadAll(errRead); });
    outcome.out = ReadAll(outRead);
    errReader.join();
    outcome.finished = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!outcome.finished) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  return outcome;
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Pages: one in GBK (declared by its header), one in UTF-8, one without addresses.
void ServePages(testing::Connection& connection, const std::string& request) {
  const std::string target = request.substr(0, request.find("\r\n"));
  if (Contains(target, " /gbk ")) {
    // "联系：" in GBK, then addresses.
    connection.Send(
        testing::Response("HTTP/1.1 200 OK", "Content-Type: text/html; charset=gbk\r\n",
                          "\xC1\xAA\xCF\xB5\xA3\xBA li@example.cn; Wang@Mail.Example.cn"));
  } else if (Contains(target, " /utf8 ")) {
    connection.Send(testing::Response("HTTP/1.1 200 OK",
                                      "Content-Type: text/html; charset=utf-8\r\n",
                                      "联系邮箱：admin@example.com, Sales@Shop.Example.com\n"
                                      "admin@example.com"));
  } else {
    connection.Send(
        testing::Response("HTTP/1.1 200 OK", "Content-Type: text/html\r\n", "nothing to see"));
  }
}

TEST(HarvestExeTest, PrintsAddressesOrSaysWhyNot) {
  testing::LoopbackServer server(ServePages);
  const testing::ClosedPort closed = testing::UnusedPort();
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
  const std::string noMatch = "no e-mail address was found on the page\n";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    DWORD exitCode;
    std::string out;
    std::string err;  // expected part of standard error; empty: nothing at all
  };
  const std::vector<Row> rows = {
      {"GBK page", {server.Origin() + "/gbk"}, 0, "li@example.cn\nWang@Mail.Example.cn\n", ""},
      {"UTF-8 page",
       {server.Origin() + "/utf8"},
       0,
       "admin@example.com\nSales@Shop.Example.com\nadmin@example.com\n",
       ""},
      {"no address", {server.Origin() + "/plain"}, 1, "", noMatch},
      {"unreachable host",
       {unreachable},
       2,
       "",
       "vantrel-harvest: cannot connect to 127.0.0.1 port " + std::to_string(closed.port()) +
           ": Connection refused"},
      {"no input", {}, 2, "", "usage: vantrel-harvest [-cuvHh] [-m SECONDS]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunProgram(row.args);
    ASSERT_TRUE(outcome.started) << "CreateProcess failed: " << GetLastError();
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, row.exitCode);
    EXPECT_EQ(outcome.out, row.out);
    if (row.err.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_TRUE(Contains(outcome.err, row.err)) << outcome.err;
    }
  }
}

// A URL with a character outside the ANSI code page still reaches the program whole: the server
// sees the path percent-encoded or in GBK, never as "?" in place of the character.
TEST(HarvestExeTest, ArgumentsKeepCharactersOutsideTheAnsiCodePage) {
  testing::LoopbackServer server(ServePages);
  const Outcome outcome = RunProgram({server.Origin() + "/页"});
  ASSERT_TRUE(outcome.started);
  EXPECT_TRUE(outcome.finished);
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string target = requests[0].substr(0, requests[0].find("\r\n"));
  EXPECT_FALSE(Contains(target, "/?")) << target;
  EXPECT_TRUE(Contains(target, "/\xD2\xB3") || Contains(target, "/%D2%B3")) << target;
}

std::string Utf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.pop_back();
  return out;
}

// A saved page whose name holds characters outside the ANSI code page, by its Windows path and by
// a file: URL with a drive letter; a missing one says so.
TEST(HarvestExeTest, ReadsSavedPagesByPathAndFileUrl) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring path =
      std::wstring(temp) + L"vantrel-页面-" + std::to_wstring(GetCurrentProcessId()) + L".html";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string page = "<meta charset=\"utf-8\"><p>联系：saved@example.cn</p>";
  DWORD wrote = 0;
  WriteFile(file, page.data(), static_cast<DWORD>(page.size()), &wrote, nullptr);
  CloseHandle(file);
  std::string url = "file:///" + Utf8(path);
  for (char& c : url) c = c == '\\' ? '/' : c;
  const std::string missing = Utf8(std::wstring(temp) + L"vantrel-no-such-page.html");
  struct Row {
    const char* name;
    std::string input;
    DWORD exitCode;
    std::string out;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"path", Utf8(path), 0, "saved@example.cn\n", ""},
      {"file: URL", url, 0, "saved@example.cn\n", ""},
      {"missing", missing, 2, "", "vantrel-harvest: " + missing + ": No such file or directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunProgram({row.input});
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, row.exitCode);
    EXPECT_EQ(outcome.out, row.out);
    if (row.err.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_TRUE(outcome.err.starts_with(row.err)) << outcome.err;
    }
  }
  DeleteFileW(path.c_str());
}

// Arguments are quoted in messages as they were typed, whatever the ANSI code page: a missing
// saved page with a Chinese name, and an address that cannot be fetched; a found address and a
// failed input together end with 2.
TEST(HarvestExeTest, MessagesQuoteArgumentsAsTyped) {
  testing::LoopbackServer server(ServePages);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    DWORD exitCode;
    std::string out;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"a missing page with a Chinese name",
       {"不存在.html"},
       2,
       "",
       "vantrel-harvest: 不存在.html: No such file or directory\n"},
      {"a relative path in a folder that is not there",
       {"页面\\缺少.html"},
       2,
       "",
       "vantrel-harvest: 页面\\缺少.html: No such file or directory\n"},
      {"another scheme",
       {"ftp://例子.测试/x"},
       2,
       "",
       "vantrel-harvest: ftp://例子.测试/x: only http and https addresses can be fetched\n"},
      {"an address found, an input failed",
       {"-h", server.Origin() + "/gbk", "不存在.html"},
       2,
       "li@example.cn\nWang@Mail.Example.cn\n",
       "vantrel-harvest: 不存在.html: No such file or directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunProgram(row.args);
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, row.exitCode);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.err, row.err);
  }
}

// "/?" asks for the help, as of Windows' own programs.
TEST(HarvestExeTest, SlashQuestionMarkShowsTheHelp) {
  const Outcome help = RunProgram({"/?"});
  ASSERT_TRUE(help.started);
  EXPECT_EQ(help.exitCode, 0u);
  EXPECT_TRUE(help.out.starts_with("usage: vantrel-harvest ")) << help.out;
  EXPECT_TRUE(Contains(help.out, "--noproxy HOSTS")) << help.out;
  EXPECT_EQ(help.err, "");
}

// The address is read alike on Windows: blanks around it dropped, the fragment kept home, and an
// international name sent in IDNA through the proxy of -x, or of http_proxy in the environment.
TEST(HarvestExeTest, ReadsAddressesAndProxiesAsOnLinux) {
  testing::LoopbackServer proxy([](testing::Connection& connection, const std::string& request) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "", "proxied@example.com"));
    (void)request;
  });
  const Outcome viaOption = RunProgram({"-x", proxy.Origin(), " http://例子.测试/联系#top \r\n"});
  ASSERT_TRUE(viaOption.started);
  EXPECT_EQ(viaOption.exitCode, 0u) << viaOption.err;
  EXPECT_EQ(viaOption.out, "proxied@example.com\n");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const std::string seen = proxy.Requests()[0];
  EXPECT_TRUE(seen.starts_with("GET http://xn--fsqu00a.xn--0zwm56d/%C1%AA%CF%B5 HTTP/1.1\r\n"))
      << seen;
  EXPECT_TRUE(Contains(seen, "\r\nHost: xn--fsqu00a.xn--0zwm56d\r\n")) << seen;
  // A name the ANSI code page cannot write keeps every character.
  const Outcome korean = RunProgram({"-x", proxy.Origin(), "http://한국.test/"});
  ASSERT_TRUE(korean.started);
  EXPECT_EQ(korean.exitCode, 0u) << korean.err;
  ASSERT_EQ(proxy.Requests().size(), 2u);
  EXPECT_TRUE(proxy.Requests()[1].starts_with("GET http://xn--3e0b707e.test/ HTTP/1.1\r\n"))
      << proxy.Requests()[1];

  SetEnvironmentVariableW(L"http_proxy", Wide(proxy.Origin()).c_str());
  const Outcome viaEnvironment = RunProgram({"http://page.test/x"});
  SetEnvironmentVariableW(L"http_proxy", nullptr);
  ASSERT_TRUE(viaEnvironment.started);
  EXPECT_EQ(viaEnvironment.exitCode, 0u) << viaEnvironment.err;
  EXPECT_EQ(viaEnvironment.out, "proxied@example.com\n");
  ASSERT_EQ(proxy.Requests().size(), 3u);
  EXPECT_TRUE(proxy.Requests()[2].starts_with("GET http://page.test/x HTTP/1.1\r\n"))
      << proxy.Requests()[2];
}

// A page the server compressed is decoded by the Windows build's libcurl (with zlib) as well.
TEST(HarvestExeTest, DecodesACompressedPage) {
  const std::string page = "<p>Write to gz@example.com</p>";
  std::string gzipped(page.size() + 64, '\0');
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(page.data()));
  stream.avail_in = static_cast<uInt>(page.size());
  stream.next_out = reinterpret_cast<Bytef*>(gzipped.data());
  stream.avail_out = static_cast<uInt>(gzipped.size());
  deflate(&stream, Z_FINISH);
  gzipped.resize(stream.total_out);
  deflateEnd(&stream);
  testing::LoopbackServer server([&](testing::Connection& connection, const std::string&) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "Content-Encoding: gzip\r\n", gzipped));
  });
  const Outcome outcome = RunProgram({server.Origin() + "/"});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitCode, 0u) << outcome.err;
  EXPECT_EQ(outcome.out, "gz@example.com\n");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_FALSE(Contains(server.Requests()[0], "Accept-Encoding")) << server.Requests()[0];
}

TEST(HarvestExeTest, AnswersVersionWithLinuxLineEnds) {
  const Outcome version = RunProgram({"--version"});
  ASSERT_TRUE(version.started);
  EXPECT_EQ(version.exitCode, 0u);
  EXPECT_EQ(version.out, "vantrel-harvest " VANTREL_VERSION "\n");
}

// What the program says in one language: of a page without an address, and of a wrong call.
struct Messages {
  const char* noAddress;
  const char* wrongCall;
};
const Messages kEnglish = {"no e-mail address was found on the page\n",
                           "vantrel-harvest: --max-bytes needs a whole number of bytes above 0\n"};
const Messages kChinese = {"匹配失败，请检检查正则语句是否有误，数量：0\n",
                           "vantrel-harvest: --max-bytes 需要一个大于 0 的整数字节数\n"};

void ExpectMessages(const Messages& messages, const std::string& page,
                    const std::vector<std::wstring>& set, const std::vector<std::wstring>& unset) {
  const Outcome harvest = RunProgram({page}, set, unset);
  ASSERT_TRUE(harvest.started);
  EXPECT_EQ(harvest.exitCode, 1u);
  EXPECT_EQ(harvest.err, messages.noAddress);
  const Outcome wrong = RunProgram({"--max-bytes", "0", "a"}, set, unset);
  EXPECT_EQ(wrong.exitCode, 2u);
  EXPECT_TRUE(wrong.err.starts_with(messages.wrongCall)) << wrong.err;
}

const std::vector<std::wstring> kLanguageVariables = {L"LANGUAGE", L"LC_ALL", L"LC_MESSAGES",
                                                      L"LANG"};

// The messages in the language the environment names, read as on Linux (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), from the catalogue in locale\ beside the program.
TEST(HarvestExeLanguage, TheMessagesFollowTheLocaleTheEnvironmentNames) {
  testing::LoopbackServer server(ServePages);
  struct Row {
    const char* name;
    std::vector<std::wstring> set;
    const Messages& messages;
  };
  const std::vector<Row> rows = {
      {"Chinese", {L"LC_ALL=zh_CN.UTF-8"}, kChinese},
      {"English", {L"LC_ALL=en_US.UTF-8"}, kEnglish},
      {"LANGUAGE under C", {L"LC_ALL=C", L"LANGUAGE=zh_CN"}, kEnglish},
      {"Chinese after it in LANGUAGE", {L"LC_ALL=de_DE.UTF-8", L"LANGUAGE=de:zh_CN"}, kChinese},
      {"a language without a catalogue", {L"LANG=de_DE.UTF-8"}, kEnglish},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectMessages(row.messages, server.Origin() + "/plain", row.set, kLanguageVariables);
  }
}

// Where the environment names no language, the user's UI language decides (libintl asks Windows
// for the preferred UI languages): Chinese under a Chinese one, English under an English one.
// This program runs under both (tests/app/cli/CMakeLists.txt; VANTREL_EXPECT_LANGUAGE).
TEST(HarvestExeLanguage, WithoutALocaleInTheEnvironmentTheUiLanguageDecides) {
  const char* expected = std::getenv("VANTREL_EXPECT_LANGUAGE");
  const bool chinese = expected != nullptr && std::string(expected) == "chinese";
  ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE, chinese)
      << "this run's UI language, " << GetUserDefaultUILanguage();
  testing::LoopbackServer server(ServePages);
  ExpectMessages(chinese ? kChinese : kEnglish, server.Origin() + "/plain", {}, kLanguageVariables);
}

}  // namespace
}  // namespace vantrel
