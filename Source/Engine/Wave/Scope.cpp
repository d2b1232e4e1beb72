#include "Engine/Wave/Scope.h"

#include "Engine/Wave/Wave.h"

void WaveScope::SetStart(uint32_t value) {
    Scope::SetStart(value);
    wave.ScopeChanged(*this);
}

void WaveScope::SetLength(uint32_t value) {
    Scope::SetLength(value);
    wave.ScopeChanged(*this);
}

void WaveScope::Assign(const Scope& other) {
    Scope::Assign(other);
    wave.ScopeChanged(*this);
}
