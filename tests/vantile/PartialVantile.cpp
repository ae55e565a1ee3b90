// A broken border-pattern library: four functions are missing, and the
// present ones give answers a careful caller must not trust.
#include <cstdint>
#include <cstring>

extern "C" {

__attribute__((visibility("default"))) int32_t get_vantile_count(int32_t)
{
    return 7;
}

// Claims far more data than any pattern has and never writes it.
__attribute__((visibility("default"))) int32_t get_magic_data(int32_t, int32_t, uint8_t*, int32_t)
{
    return 0x7fffffff;
}

// Hands out bytes that are not a picture.
__attribute__((visibility("default"))) int32_t get_magic_bitmap(int32_t, int32_t, uint8_t* buffer, int32_t capacity)
{
    static const char junk[] = "junk";
    if (buffer != nullptr && capacity >= 4)
        std::memcpy(buffer, junk, 4);
    return 4;
}

// Announces one size and then delivers another.
__attribute__((visibility("default"))) int32_t get_magic_data_from_bmp(const uint8_t*, int32_t, uint8_t* buffer,
                                                                       int32_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return 8;
    std::memset(buffer, 0xff, 4);
    return 4;
}

} // extern "C"
