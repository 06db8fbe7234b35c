// The game's log facade. Log lines are debug chatter: shown only when the engine log is verbose
// (--verbose), so the player's log stays quiet. Warnings and errors always reach the platform log.
// The optional context names the object the line is about.
#pragma once

#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace bb {

class GameLog {
 public:
  static void Log(std::string_view message, const eng::Node* context = nullptr) {
    eng::Log(message, Where(context));
  }
  static void LogWarning(std::string_view message, const eng::Node* context = nullptr) {
    eng::LogWarning(message, Where(context));
  }
  static void LogError(std::string_view message, const eng::Node* context = nullptr) {
    eng::LogError(message, Where(context));
  }

 private:
  static std::string Where(const eng::Node* context) {
    return context ? " (" + context->Path() + ")" : std::string();
  }
};

}  // namespace bb
