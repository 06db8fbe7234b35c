// Facade of the platform's small services: channel name, version name, permissions, vibration and
// opening web pages.
#pragma once

#include <string>
#include <string_view>

namespace bb {

class CommonUtils {
 public:
  // The distribution channel stored under key in the app's manifest; "" when none.
  static std::string GetChannelName(const std::string& key);
  static std::string GetVerName();
  static bool CheckAndroidPermission(const std::string& permission);
  static void RequestAndroidPermission(const std::string& permission);
  static void Vibrator(int milliseconds);

  // The permission a phone asks for before a picture goes into its photo library.
  static constexpr const char* kPhotoPermission = "android.permission.WRITE_EXTERNAL_STORAGE";
  // Hands a PNG file to the platform to keep where the player keeps pictures (the photo library;
  // on the desktop the pictures folder), under a name made of `name`; where it was kept, or ""
  // when it could not be.
  static std::string SavePicture(const std::string& file, const std::string& name);
  // Hands a PNG file to the platform's sharing; whether it was taken.
  static bool SharePicture(const std::string& file, const std::string& title);

  // Opens a web page in the browser. Addresses come from downloaded documents, so anything but a
  // plain http or https address is refused with a warning; returns whether it was handed on.
  static bool OpenURL(const std::string& url);
  static bool IsWebAddress(std::string_view url);
};

}  // namespace bb
