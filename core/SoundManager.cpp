/*
 * Makes the component that woke last the shared instance until it is destroyed.
 */
#include "core/SoundManager.h"

void SoundManager::Awake() { _instance = this; }

void SoundManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}
