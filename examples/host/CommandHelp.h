#pragma once
// What `kelvo --help` and `kelvo COMMAND --help` print: each command with
// what it does and what each of its options does.

#include <string>
#include <string_view>

namespace kelvo::host {

// The synopsis of every command (one line each) and how to ask for more.
const std::string& synopsisText();

// The whole help: the synopsis, then every command's options.
const std::string& helpText();

// The help of one command: what it does and its options; empty for a word
// that names no command.
std::string commandHelpText(std::string_view command);

// True for "--help" and "-h".
bool isHelpRequest(std::string_view argument);

}  // namespace kelvo::host
