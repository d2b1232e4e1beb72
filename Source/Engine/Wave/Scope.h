#pragma once

#include <cstdint>

// A range of sample frames.
class Scope {
public:
    Scope() = default;
    Scope(uint32_t start_, uint32_t length_) : start(start_), length(length_) {}
    Scope(const Scope&) = default;
    Scope& operator=(const Scope&) = default;
    virtual ~Scope() = default;

    virtual void SetStart(uint32_t value) { start = value; }
    virtual uint32_t GetStart() const { return start; }
    virtual void SetLength(uint32_t value) { length = value; }
    virtual uint32_t GetLength() const { return length; }
    // In 64 bits, so a range at the top of the frame numbers does not wrap.
    virtual uint64_t GetEnd() const { return uint64_t{start} + length; }
    virtual void Assign(const Scope& other) {
        start = other.GetStart();
        length = other.GetLength();
    }
    virtual bool Equals(const Scope& other) const {
        return start == other.GetStart() && length == other.GetLength();
    }

private:
    uint32_t start = 0;
    uint32_t length = 0;
};

class Wave;

// A scope of a wave document (its selection or its displayed range): every
// change is announced through the document.
class WaveScope : public Scope {
public:
    explicit WaveScope(Wave& wave_) : wave(wave_) {}
    WaveScope& operator=(const WaveScope&) = delete;

    void SetStart(uint32_t value) override;
    void SetLength(uint32_t value) override;
    void Assign(const Scope& other) override;

private:
    Wave& wave;
};
