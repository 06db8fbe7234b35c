/*
 * Maps option names to flag pointers or value callbacks, then walks the arguments once,
 * dispatching each to its entry. The table stores bare pointers, so the targets must outlive it.
 * Parsing stops at the first error, and targets set before that keep their new values.
 */
#include "engine/base/OptionTable.h"

namespace eng {

void OptionTable::Flag(const std::string& name, bool* target) {
  flags_[name] = target;
}

void OptionTable::Value(const std::string& name, Take take) {
  values_[name] = std::move(take);
}

void OptionTable::Value(const std::string& name, std::string* target) {
  Value(name, [target](const std::string& value, std::string&) {
    *target = value;
    return true;
  });
}

bool OptionTable::Parse(const std::vector<std::string>& args, std::vector<std::string>* rest,
                        std::string& error) const {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string key = args[i], value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--a=b=c" gives the value "b=c"; arguments without leading
    // dashes stay whole.
    if (auto eq = key.find('='); key.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = key.substr(eq + 1);
      key = key.substr(0, eq);
      inlineValue = true;
    }
    if (auto f = flags_.find(key); f != flags_.end()) {
      if (inlineValue) return error = "option " + key + " takes no value", false;
      *f->second = true;
      continue;
    }
    auto v = values_.find(key);
    if (v == values_.end()) {
      if (!rest) return error = "unknown option: " + args[i], false;
      // Handed on as written; the value of an unknown option is unknown too and follows it.
      rest->push_back(args[i]);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return error = "option " + key + " needs a value", false;
      // The next argument is consumed whatever it looks like, even when it begins with "--".
      value = args[++i];
    }
    if (!v->second(value, error)) return false;
  }
  return true;
}

}  // namespace eng
