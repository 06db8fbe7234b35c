// A preloaded probe for the soak and crash-safety scripts: it watches the game's saves from
// outside, without changing what the game does.
//
// SAVE_PROBE_DIR=DIR   every completed replace of a "prefs.json" is counted: the new content is
//                      copied to DIR/prefs-NNNNN.json and a line "prefs N" (or "gallery NAME" for
//                      a picture under a "gallery" folder) is appended to DIR/events, each after
//                      the rename has happened.
// SAVE_PROBE_FSYNC_US=N  every fsync waits N microseconds first: a slow disk, which widens the
//                      window in which a kill lands in the middle of a save.
// SAVE_PROBE_PICTURE_FSYNC_US=N  the fsync of a gallery picture's temporary file waits N
//                      microseconds instead: a large file on a slow disk, so that kills land in
//                      the picture's write too.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int probe_count;

static const char* base_name(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

static void append_line(const char* dir, const char* line) {
  char path[4096];
  snprintf(path, sizeof path, "%s/events", dir);
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line, strlen(line));
  (void)ignored;
  close(fd);
}

static void copy_file(const char* from, const char* to) {
  int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return;
  int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out >= 0) {
    char buf[65536];
    ssize_t n;
    while ((n = read(in, buf, sizeof buf)) > 0)
      if (write(out, buf, (size_t)n) != n) break;
    close(out);
  }
  close(in);
}

int rename(const char* from, const char* to) {
  static int (*real_rename)(const char*, const char*);
  if (!real_rename) real_rename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  int rc = real_rename(from, to);
  const char* dir = getenv("SAVE_PROBE_DIR");
  if (rc != 0 || !dir || !*dir) return rc;
  int saved = errno;
  char line[4200];
  if (strcmp(base_name(to), "prefs.json") == 0) {
    char copy[4096];
    ++probe_count;
    snprintf(copy, sizeof copy, "%s/prefs-%05d.json", dir, probe_count);
    copy_file(to, copy);
    snprintf(line, sizeof line, "prefs %d\n", probe_count);
    append_line(dir, line);
  } else if (strstr(to, "/gallery/")) {
    snprintf(line, sizeof line, "gallery %s\n", base_name(to));
    append_line(dir, line);
  }
  errno = saved;
  return rc;
}

// Whether fd is the temporary file of a gallery picture ("/gallery/NAME.png.tmp").
static int is_picture(int fd) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  size_t len = (size_t)n;
  return strstr(path, "/gallery/") && len > 8 && strcmp(path + len - 8, ".png.tmp") == 0;
}

int fsync(int fd) {
  static int (*real_fsync)(int);
  if (!real_fsync) real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  const char* wait = getenv("SAVE_PROBE_FSYNC_US");
  const char* picture = getenv("SAVE_PROBE_PICTURE_FSYNC_US");
  if (picture && *picture && is_picture(fd))
    wait = picture;
  if (wait && *wait) usleep((useconds_t)atoi(wait));
  return real_fsync(fd);
}
