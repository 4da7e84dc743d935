/*
 * Runs a program as a child process and gathers its exit status and output. RunProgram takes the
 * test's environment with the changes applied, writes the given input to the child and waits for
 * it. InLocale builds the changes that select a locale, and Contains searches the gathered text.
 */
#include "tests/app/run_program.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace vantrel::testing {

Outcome RunProgram(const char* program, const std::vector<std::string>& args,
                   const std::string& input, const EnvironmentChanges& environment) {
  QProcess process;
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  // With no changes the child inherits the test's environment; otherwise each change is applied in
  // order, so a later entry for the same name wins.
  if (!environment.empty()) {
    QProcessEnvironment changed = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment) {
      if (value) {
        changed.insert(QString::fromStdString(name), QString::fromStdString(*value));
      } else {
        changed.remove(QString::fromStdString(name));
      }
    }
    process.setProcessEnvironment(changed);
  }
  process.start(QString::fromUtf8(program), arguments);
  EXPECT_TRUE(process.waitForStarted(10000));
  process.write(input.data(), static_cast<qint64>(input.size()));
  // Closing standard input gives a program that reads it end of file instead of a wait.
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(60000));
  Outcome outcome;
  outcome.crashed = process.exitStatus() == QProcess::CrashExit;
  outcome.exitCode = process.exitCode();
  outcome.out = process.readAllStandardOutput().toStdString();
  outcome.err = process.readAllStandardError().toStdString();
  return outcome;
}

std::string TestLocales() { return VANTREL_TEST_LOCALES; }

// A `language` of nullopt removes LANGUAGE rather than setting it empty.
EnvironmentChanges InLocale(const std::string& name, const std::optional<std::string>& language) {
  return {{"LC_ALL", name},
          {"LANGUAGE", language},
          {"LC_MESSAGES", std::nullopt},
          {"LANG", std::nullopt},
          {"LOCPATH", TestLocales()}};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace vantrel::testing
