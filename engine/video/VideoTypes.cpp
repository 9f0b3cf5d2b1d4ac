/*
 * Describes VideoPlayer to the reflection system under the name Engine.VideoPlayer, with Behaviour
 * as its base and four public members as named fields.
 */
#include "engine/video/VideoTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/video/VideoFieldCodecs.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes() {
    Reflect<VideoPlayer>("Engine.VideoPlayer")
        .Base<Behaviour>()
        .Field("clip", &VideoPlayer::clip)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playbackSpeed", &VideoPlayer::playbackSpeed);
}

}  // namespace engine
