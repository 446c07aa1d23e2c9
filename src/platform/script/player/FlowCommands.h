#pragma once
// The built-in commands that steer playback and the variables: printing, jumps, Stop, Wait and
// variable assignment. Each asks the script player (or the variable store) to do the work, so the
// rules of playback stay in one place.
//
//   @print "text" author:Kai wait:true     a printed line, as a plain text line prints
//   @Goto Script.Label                     continue at the label (".Label": this script)
//   @Gosub Script.Label                    the same, and @Return comes back after this line
//   @Return                                back after the last @Gosub (without one: a command error)
//   @Stop                                  stop playback; playing resumes after this line
//   @Wait 1.5                              wait seconds of game time (not in skip mode)
//   @SetCustomVariable "a = 1; b = \"x\""  run an assignment list on the variable store

#include "platform/script/commands/Command.h"

namespace engine {

class PrintCommand final : public Command {
public:
    LocalizableTextParameter text{this, "", Required};
    StringParameter author{this, "author"};
    BooleanParameter waitForInput{this, "wait", false, true};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class GotoCommand final : public Command {
public:
    NamedStringParameter target{this, "", Required};
    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class GosubCommand final : public Command {
public:
    NamedStringParameter target{this, "", Required};
    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class ReturnCommand final : public Command {
public:
    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class StopCommand final : public Command {
public:
    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class WaitCommand final : public Command {
public:
    DecimalParameter seconds{this, "", Required};
    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
};

class SetCustomVariableCommand final : public Command {
public:
    StringParameter expression{this, "", Required};
    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
};

}  // namespace engine
