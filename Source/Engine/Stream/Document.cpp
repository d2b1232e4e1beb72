#include "Engine/Stream/Document.h"

void Document::BeginUpdate() {
    if (updateCount == 0) {
        OnFirstBeginUpdate();
    }
    ++updateCount;
}

void Document::EndUpdate() {
    if (updateCount <= 0) {
        return;
    }
    --updateCount;
    if (updateCount == 0) {
        OnLastEndUpdate();
    }
}
