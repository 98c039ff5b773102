// StreamWorker: the one thread that keeps every playing stream's ring filled (ClipStream.h), off
// the main thread and off the mixer's audio thread (decoding a piece costs milliseconds, and
// opening a file may wait on the disk while the mixer holds SDL's audio lock).
//
// Notes
// - It wakes when a stream is added, when a reader finds its ring half empty (a device that mixes
//   faster than real time: SDL's disk driver) and otherwise every quarter of a second, decodes
//   what each stream lacks, and sleeps; with no stream left it sleeps until one comes.
// - It holds its streams weakly: a stream whose voice is gone is dropped (and freed here, if this
//   thread held the last share).
// - Started on first use, stopped and joined when the process ends. Not built into the browser
//   build, which has no threads (its streams decode inline).
// - Hold(true) keeps it from decoding until Hold(false): for tests that look at what the game does
//   while its music is not ready yet.
#pragma once

#include <memory>

namespace engine {

class ClipStream;

namespace stream_worker {

// Starts decoding `stream` ahead of its reader. False when no thread can be started (the stream
// is not taken: decode it inline instead).
bool Add(const std::shared_ptr<ClipStream>& stream);
// Asks for a refill soon (any thread, the audio thread included: it takes no lock).
void Wake();
void Hold(bool hold);

}  // namespace stream_worker
}  // namespace engine
