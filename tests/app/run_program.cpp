#include "tests/app/run_program.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace vantrel::testing {

Outcome RunProgram(const char* program, const std::vector<std::string>& args,
                   const std::string& input) {
  QProcess process;
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  process.start(QString::fromUtf8(program), arguments);
  EXPECT_TRUE(process.waitForStarted(10000));
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(60000));
  Outcome outcome;
  outcome.crashed = process.exitStatus() == QProcess::CrashExit;
  outcome.exitCode = process.exitCode();
  outcome.out = process.readAllStandardOutput().toStdString();
  outcome.err = process.readAllStandardError().toStdString();
  return outcome;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace vantrel::testing
