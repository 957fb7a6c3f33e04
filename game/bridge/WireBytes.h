#pragma once
// What the duo's two wire formats (bridge/DuoWire, bridge/RoomWire) share:
// the writing and checked reading of big-endian numbers, texts and bytes, and
// the check of UTF-8 text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wirebytes {

// Counts the characters of valid UTF-8 (shortest forms, no surrogates, nothing
// above U+10FFFF); -1 when the bytes are not valid UTF-8 or hold a control
// character (a newline only where allowed).
inline int utf8Characters(std::string_view s, bool allowNewline) {
    int count = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t length;
        unsigned int code;
        if (c < 0x80) {
            if ((c < 0x20 && !(allowNewline && c == '\n')) || c == 0x7f) return -1;
            length = 1;
            code = c;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            code = c & 0x07;
        } else {
            return -1;
        }
        if (i + length > s.size()) return -1;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xc0) != 0x80) return -1;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr unsigned int kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return -1;
        if (code >= 0x80 && code <= 0x9f) return -1;  // the C1 controls
        i += length;
        ++count;
    }
    return count;
}

class Writer {
  public:
    void u8(int v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8((v >> 8) & 0xff);
        u8(v & 0xff);
    }
    void u32(std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xffff);
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    void raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    // One byte of length, then the bytes.
    void text(const std::string& s) {
        u8(static_cast<int>(s.size()));
        raw(s.data(), s.size());
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Each read is false when the bytes run out (or the value does not fit), and
// then nothing more should be read.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool u8(int* v) {
        if (pos_ + 1 > size_) return false;
        *v = data_[pos_++];
        return true;
    }
    bool u16(unsigned* v) {
        int hi, lo;
        if (!u8(&hi) || !u8(&lo)) return false;
        *v = static_cast<unsigned>(hi << 8 | lo);
        return true;
    }
    bool u16(std::uint16_t* v) {
        unsigned w;
        if (!u16(&w)) return false;
        *v = static_cast<std::uint16_t>(w);
        return true;
    }
    bool u32(std::uint32_t* v) {
        unsigned hi, lo;
        if (!u16(&hi) || !u16(&lo)) return false;
        *v = static_cast<std::uint32_t>(hi) << 16 | lo;
        return true;
    }
    // A signed value in four bytes; false when it does not fit an int.
    bool i32(int* v) {
        std::uint32_t raw;
        if (!u32(&raw) || raw > 0x7fffffffu) return false;
        *v = static_cast<int>(raw);
        return true;
    }
    bool u64(std::uint64_t* v) {
        std::uint32_t hi, lo;
        if (!u32(&hi) || !u32(&lo)) return false;
        *v = static_cast<std::uint64_t>(hi) << 32 | lo;
        return true;
    }
    bool boolean(bool* v) {
        int b;
        if (!u8(&b) || b > 1) return false;
        *v = b == 1;
        return true;
    }
    // A one-byte enumeration, its value checked by the caller.
    template <typename Enum>
    bool enumerated(Enum* e) {
        int v;
        if (!u8(&v)) return false;
        *e = static_cast<Enum>(v);
        return true;
    }
    bool raw(void* out, std::size_t size) {
        if (pos_ + size > size_) return false;
        std::copy(data_ + pos_, data_ + pos_ + size, static_cast<std::uint8_t*>(out));
        pos_ += size;
        return true;
    }
    // Exactly `size` bytes as a string.
    bool fixed(std::string* s, std::size_t size) {
        if (pos_ + size > size_) return false;
        s->assign(reinterpret_cast<const char*>(data_ + pos_), size);
        pos_ += size;
        return true;
    }
    bool text(std::string* s, std::size_t maxBytes) {
        int length;
        if (!u8(&length) || static_cast<std::size_t>(length) > maxBytes) return false;
        return fixed(s, static_cast<std::size_t>(length));
    }
    // Everything left.
    void rest(std::vector<std::uint8_t>* out) {
        out->assign(data_ + pos_, data_ + size_);
        pos_ = size_;
    }
    bool atEnd() const { return pos_ == size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace wirebytes
