// The picture decoder and encoder (stb_image, stb_image_write), compiled here on their own so
// that the build can optimise them even where it optimises nothing else (see CMakeLists.txt).
// Image reaches them through their declarations.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
// Only the format the game writes and ships: the other readers are more code for outside bytes
// to reach, and two of them fail on crafted headers (found by fuzzing): the PNM reader overflows
// an int on a long number, the JPEG reader writes past its Huffman table.
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop
