/* The floor of a short /C or /U run for bench/paired.sh: the least a
 * program can do for the same job. It reads the text, then replaces the
 * output durably and atomically with a program's 8518 bytes (the text's
 * bytes, zeros after them): a new file beside the output, one write, fsync,
 * rename over the output, fsync of the folder.
 *
 *   atomic_replace TEXT OUTPUT
 */
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char image[8518];
  char temp[4096];
  char folder[4096];
  if (argc != 3 || snprintf(temp, sizeof temp, "%s.new", argv[2]) >= (int)sizeof temp ||
      snprintf(folder, sizeof folder, "%s", argv[2]) >= (int)sizeof folder) {
    fprintf(stderr, "usage: atomic_replace TEXT OUTPUT\n");
    return 2;
  }
  int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0 || read(in, image, sizeof image) < 0 || close(in) != 0) {
    perror(argv[1]);
    return 1;
  }
  int out = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || write(out, image, sizeof image) != (ssize_t)sizeof image || fsync(out) != 0 || close(out) != 0 ||
      rename(temp, argv[2]) != 0) {
    perror(temp);
    return 1;
  }
  int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0 || close(dir) != 0) {
    perror(folder);
    return 1;
  }
  return 0;
}
