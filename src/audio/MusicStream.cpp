/*
 * Plays a long clip through a small ring of buffers. The first service call fills and starts the
 * source; later calls take back played buffers, refill them from the clip at cursor_, and then
 * pause, resume or restart the source as its state requires. Once service returns false the stream
 * is over, and destroying it marks the voice finished.
 */
#include "audio/MusicStream.h"

#include <AL/alc.h>
#include <AL/alext.h>

namespace audio::detail {

namespace {
// A device that went away stops every source; restarting ours would only spin the feeder.
bool deviceConnected()
{
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    // Without the extension a lost device cannot be noticed, so having a current one counts as
    // connected.
    if (!device || !alcIsExtensionPresent(device, "ALC_EXT_disconnect"))
        return device != nullptr;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}
} // namespace

MusicStream::MusicStream(std::shared_ptr<StreamedClip> clip, bool loop, std::shared_ptr<Voice> voice)
    : clip_(std::move(clip)), voice_(std::move(voice)), loop_(loop),
      scratch_(bufferFrames * static_cast<std::size_t>(clip_->format().channels)),
      source_(AlSource::generate())
{
    for (AlBuffer& buffer : buffers_)
        buffer = AlBuffer::generate();
}

MusicStream::~MusicStream()
{
    if (source_) {
        // OpenAL will not delete a buffer still attached to a source, so the queue is emptied
        // before the members go.
        alSourceStop(source_.id());
        alSourcei(source_.id(), AL_BUFFER, 0);
    }
    // Also reached when the stream never managed to start, so its handle does not wait for ever.
    voice_->finished.store(true);
}

double MusicStream::queuedSeconds() const
{
    // The length of a full queue: 8192 * 4 frames at 44100 Hz is about 0.74 s.
    return static_cast<double>(bufferFrames * bufferCount) / static_cast<double>(clip_->format().rate);
}

bool MusicStream::fill(ALuint buffer)
{
    const auto channels = static_cast<std::size_t>(clip_->format().channels);
    std::size_t frames = 0;
    // A short loop may wrap several times in one buffer: a 3000-frame file gives 3000, 3000 and
    // 2192 frames, leaving the cursor at 2192.
    while (frames < bufferFrames && !exhausted_) {
        const std::size_t got = clip_->read(cursor_, scratch_.data() + frames * channels, bufferFrames - frames);
        frames += got;
        cursor_ += got;
        if (frames < bufferFrames) {
            // The end of the file: wrap for a loop, unless there is nothing to wrap to.
            if (loop_ && clip_->decodedFrames() > 0)
                cursor_ = 0;
            else
                exhausted_ = true;
        }
    }
    // The file ended exactly where the last buffer did, or holds no audio.
    if (frames == 0)
        return false;
    alBufferData(buffer, clip_->format().alFormat(), scratch_.data(),
                 static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)),
                 static_cast<ALsizei>(clip_->format().rate));
    alSourceQueueBuffers(source_.id(), 1, &buffer);
    return true;
}

bool MusicStream::start()
{
    started_ = true;
    if (!source_)
        return false;
    for (const AlBuffer& buffer : buffers_) {
        if (!buffer)
            return false;
    }
    bool queued = false;
    for (const AlBuffer& buffer : buffers_)
        queued = fill(buffer.id()) || queued;
    if (!queued)
        return false;
    alSourcef(source_.id(), AL_GAIN, voice_->gain);
    alSourcePlay(source_.id());
    return true;
}

bool MusicStream::service(bool paused)
{
    if (voice_->stopRequested.load())
        return false;
    if (!started_ && !start())
        return false;

    // The state is read before the processed count: a source seen stopped then has all its buffers
    // counted, and none already heard is left queued to play again.
    const ALuint source = source_.id();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (!exhausted_)
            fill(buffer);
    }
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // A stream first started during a pause is caught here, as start has just set it playing. One
    // that ran dry stays alive until resume.
    if (paused) {
        if (state == AL_PLAYING)
            alSourcePause(source);
        return true;
    }
    if (state == AL_PAUSED) {
        alSourcePlay(source);
        return true;
    }
    if (state == AL_STOPPED) {
        if (queued == 0 || !deviceConnected())
            return false;
        // An underrun: the feeder came late, so pick up where the refill left off.
        alSourcePlay(source);
    }
    return true;
}

} // namespace audio::detail
