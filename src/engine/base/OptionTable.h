// A command-line parser driven by a table of options: flags ("--name") and options with a value
// ("--name value" or "--name=value"). Several tables can share one command line: each takes what
// it knows and hands the other arguments on, in order, to the next.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class OptionTable {
 public:
  // Checks and stores a value; false with a message in error refuses it.
  using Take = std::function<bool(const std::string& value, std::string& error)>;

  void Flag(const std::string& name, bool* target);
  void Value(const std::string& name, Take take);
  void Value(const std::string& name, std::string* target);

  // Parses args in order. Arguments the table does not know go to rest, or are an error when rest
  // is null. A flag given a value and an option without one are errors. False with a message in
  // error.
  bool Parse(const std::vector<std::string>& args, std::vector<std::string>* rest,
             std::string& error) const;

 private:
  std::map<std::string, bool*> flags_;
  std::map<std::string, Take> values_;
};

}  // namespace eng
