#pragma once

/*
 * libVantile: the border-pattern library.
 *
 * Patterns come in two kinds, 0 purity (one plane) and 1 motley (red and
 * green planes), numbered from 0. Pattern data use the layout of a program's
 * border data: each plane is `width` rows (row 0 at the screen's outer edge)
 * of ceil(length / 8) bytes, position k along the edge being bit 7 - (k % 8)
 * of byte k / 8.
 *
 * Functions that hand out bytes take a buffer and its capacity and always
 * return the number of bytes the answer needs (0 when there is none). They
 * write only when `buffer` is not null and `capacity` is at least that
 * number, so a caller asks once with (NULL, 0) for the size and then again
 * with a buffer of that size.
 *
 * Custom pattern pictures are BMP or PNG bytes: the picture's width is the
 * pattern's length along the edge, its height the pattern's width (the
 * border thickness); a pixel lights red when its red value is at least 128
 * and green when its green value is.
 */

#include <stdint.h>

#if defined(VANTILE_BUILDING_LIBRARY)
#define VANTILE_API __attribute__((visibility("default")))
#else
#define VANTILE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Number of patterns of a kind; 0 for an unknown kind. */
VANTILE_API int32_t get_vantile_count(int32_t kind);

/* Width in pixels (border thickness) of a pattern; 0 when there is none. */
VANTILE_API int32_t get_vantile_width(int32_t kind, int32_t index);

/* Length along the edge after which a pattern repeats; 0 when there is none. */
VANTILE_API int32_t get_vantile_length(int32_t kind, int32_t index);

/* A PNG preview picture of a pattern: red, green and yellow LEDs on black. */
VANTILE_API int32_t get_magic_bitmap(int32_t kind, int32_t index, uint8_t* buffer, int32_t capacity);

/* A pattern's data: one plane for purity, red then green plane for motley. */
VANTILE_API int32_t get_magic_data(int32_t kind, int32_t index, uint8_t* buffer, int32_t capacity);

/* The red then green plane of a custom pattern picture; 0 when it cannot be read. */
VANTILE_API int32_t get_magic_data_from_bmp(const uint8_t* picture, int32_t pictureSize, uint8_t* buffer,
                                            int32_t capacity);

/* Width (thickness) of a custom pattern picture: its height; 0 when it cannot be read. */
VANTILE_API int32_t get_vantile_width_from_bmp(const uint8_t* picture, int32_t pictureSize);

/* Length of a custom pattern picture: its width; 0 when it cannot be read. */
VANTILE_API int32_t get_vantile_length_from_bmp(const uint8_t* picture, int32_t pictureSize);

#ifdef __cplusplus
}
#endif
