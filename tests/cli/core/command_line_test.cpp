// The one parser of zorvik-cli's command lines, on a table of two
// options and a flag: what becomes an operand, what a usage error and
// with which line.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::cli {
namespace {

// Holds what the callbacks accepted, in call order, so comparing it with a case checks the order
// of the options as well as their values.
struct Taken {
  std::vector<std::string> values;  // "--opt=VALUE" or "--flag"
};

// The callbacks keep the bare pointer, so taken must outlive the returned table. Each callback
// answers with an empty string to accept, or with the text of the usage error.
std::vector<CommandOption> Table(Taken* taken) {
  return {
      {"--opt", true,
       [taken](const std::string& value) {
         // Refused before it is stored; the parser puts "zorvik-cli try: " in front of this text.
         if (value == "bad") return std::string("--opt is not bad");
         taken->values.push_back("--opt=" + value);
         return std::string();
       }},
      {"--flag", false,
       [taken](const std::string&) {
         taken->values.push_back("--flag");
         return std::string();
       }},
  };
}

constexpr CommandHelp kHelp{"try", "usage: zorvik-cli try\n"};

TEST(CommandLine, TakesOptionsOperandsAndReportsUsageErrors) {
  // Under the default rule a plain "word" is an error. With double_dash, "--" itself is dropped
  // and what follows is operands even when it looks like an option: "--", "-x", "--flag" gives
  // "-x" and "--flag", and the flag's callback is not called.
  const OperandRule words{
      .takes_operands = true, .double_dash = true, .unknown_hint = " (hint)"};
  const struct {
    Args args;
    OperandRule rule;
    bool ok;
    std::vector<std::string> taken;
    std::vector<std::string> operands;
    const char* error;  // the usage line, when !ok
  } cases[] = {
      {{"--opt", "a", "--opt=b", "--flag"},
       {},
       true,
       {"--opt=a", "--opt=b", "--flag"},
       {},
       ""},
      {{"--opt="}, {}, true, {"--opt="}, {}, ""},  // an empty value is one
      {{"--opt"}, {}, false, {}, {}, "zorvik-cli try: --opt needs a value"},
      {{"--opt=bad"}, {}, false, {}, {}, "zorvik-cli try: --opt is not bad"},
      {{"--flag=x"},
       {},
       false,
       {},
       {},
       "zorvik-cli try: unknown argument '--flag=x'"},
      {{"--help=x"},
       {},
       false,
       {},
       {},
       "zorvik-cli try: unknown argument '--help=x'"},
      {{"word"}, {}, false, {}, {}, "zorvik-cli try: unknown argument 'word'"},
      {{"-", "word"}, {.takes_operands = true}, true, {}, {"-", "word"}, ""},
      {{"-x"},
       words,
       false,
       {},
       {},
       "zorvik-cli try: unknown argument '-x' (hint)"},
      {{"--", "-x", "--flag"}, words, true, {}, {"-x", "--flag"}, ""},
      {{"--"},
       {.takes_operands = true},
       false,
       {},
       {},
       "zorvik-cli try: unknown argument '--'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Taken taken;
    const std::vector<CommandOption> table = Table(&taken);
    // Capturing ends before the first assertion, because a failing ASSERT leaves the test at once
    // and would leave standard error captured.
    testing::internal::CaptureStderr();
    const auto parsed = ParseCommandLine(kHelp, table, c.args, c.rule);
    const std::string err = testing::internal::GetCapturedStderr();
    // Has to stop the test on a mismatch, since the branch below dereferences parsed. For refused
    // cases only the error text is compared, not taken or operands.
    ASSERT_EQ(parsed.has_value(), c.ok) << err;
    if (c.ok) {
      EXPECT_EQ(taken.values, c.taken);
      EXPECT_EQ(parsed->operands, c.operands);
      EXPECT_FALSE(parsed->help);
      EXPECT_EQ(err, "");
    } else {
      // The line, a blank line and the whole help text.
      EXPECT_EQ(err, std::string(c.error) + "\n\nusage: zorvik-cli try\n");
    }
  }
}

TEST(CommandLine, HelpIsAskedByEitherSpellingAmongOtherArguments) {
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"--flag", "-h"}}) {
    Taken taken;
    const std::vector<CommandOption> table = Table(&taken);
    // No rule is passed, so the default one applies. Asking for help counts as a successful parse
    // with help set, also after another option.
    const auto parsed = ParseCommandLine(kHelp, table, args);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->help);
  }
}

}  // namespace
}  // namespace zv::cli
