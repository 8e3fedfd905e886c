/*
 * Serves reads and seeks on a regular file from a 64 KiB buffer and adapts them to the callbacks
 * of libsndfile and mpg123. A seek moves only the logical position; the next read checks whether
 * that position lies in the buffered range and calls fill() when it does not. Only fill() moves
 * the descriptor, so the caller's position, the buffer's start and the descriptor's position are
 * tracked separately.
 */
#include "platform/sound/BufferedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumivox::sound {

namespace {
constexpr sf_count_t kBufferBytes = 64 * 1024;
}

int OpenRegularFile(const std::string &fileName, off_t *size)
{
    int fd;
    do fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st{};
    // The type is checked on the open descriptor, not on the name, so the answer holds for the
    // very file that will be read.
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        std::fprintf(stderr, "liblumivox_sound: %s: no regular file (a pipe, a device or a folder); the file is refused\n",
                     fileName.c_str());
        return -1;
    }
    // Back to blocking reads for the file itself.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // size may be null, and it is written only on success.
    if (size)
        *size = st.st_size;
    return fd;
}

std::unique_ptr<BufferedFile> BufferedFile::open(const std::string &fileName)
{
    off_t size = 0;
    const int fd = OpenRegularFile(fileName, &size);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<BufferedFile>(new BufferedFile(fd, size));
}

BufferedFile::BufferedFile(int fd, sf_count_t length) : m_fd(fd), m_length(length)
{
    m_buffer.resize(static_cast<size_t>(kBufferBytes));
}

BufferedFile::~BufferedFile() { ::close(m_fd); }

// Returns false at the end of the file as well as on an error; read() ends in both cases with what
// it has.
bool BufferedFile::fill()
{
    // The buffer starts where the caller reads.
    if (m_filePosition != m_position && lseek(m_fd, m_position, SEEK_SET) < 0)
        return false;
    m_filePosition = m_position;
    m_bufferStart = m_position;
    // Emptied before the read: after a failure no old bytes can pass for data at the new start.
    m_bufferSize = 0;
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        m_bufferSize = got;
        m_filePosition += got;
        return true;
    }
}

sf_count_t BufferedFile::read(void *to, sf_count_t count)
{
    auto *out = static_cast<char *>(to);
    sf_count_t done = 0;
    // A request may span buffers: with 100 bytes left in the buffer and 300 wanted, the first pass
    // copies 100, fill() reads on from there, and the next pass copies 200.
    while (done < count) {
        const sf_count_t offset = m_position - m_bufferStart;
        if (offset >= 0 && offset < m_bufferSize) {
            const sf_count_t take = std::min(count - done, m_bufferSize - offset);
            std::memcpy(out + done, m_buffer.data() + offset, static_cast<size_t>(take));
            done += take;
            m_position += take;
            continue;
        }
        if (!fill())
            break;
    }
    return done;
}

sf_count_t BufferedFile::seek(sf_count_t offset, int whence)
{
    sf_count_t target;
    switch (whence) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = m_position + offset;
        break;
    case SEEK_END:
        // The length is the one taken at opening, so a file that grows later keeps its old end
        // here.
        target = m_length + offset;
        break;
    default:
        return -1;
    }
    // Refused before m_position changes. A target past the end is accepted, and the next read
    // there gives 0 bytes.
    if (target < 0)
        return -1;
    // Within the buffer the next read takes from it; elsewhere it fills
    // the buffer anew from there.
    m_position = target;
    return m_position;
}

ssize_t BufferedFile::mpg123Read(void *file, void *to, size_t count)
{
    return static_cast<ssize_t>(static_cast<BufferedFile *>(file)->read(to, static_cast<sf_count_t>(count)));
}

off_t BufferedFile::mpg123Seek(void *file, off_t offset, int whence)
{
    return static_cast<off_t>(static_cast<BufferedFile *>(file)->seek(offset, whence));
}

SF_VIRTUAL_IO &BufferedFile::sndfileIo()
{
    // The table holds no state of its own, so one instance serves every file; the write hook
    // reports 0 bytes written.
    static SF_VIRTUAL_IO io{
        [](void *user) -> sf_count_t { return static_cast<BufferedFile *>(user)->length(); },
        [](sf_count_t offset, int whence, void *user) -> sf_count_t {
            return static_cast<BufferedFile *>(user)->seek(offset, whence);
        },
        [](void *to, sf_count_t count, void *user) -> sf_count_t {
            return static_cast<BufferedFile *>(user)->read(to, count);
        },
        [](const void *, sf_count_t, void *) -> sf_count_t { return 0; },
        [](void *user) -> sf_count_t { return static_cast<BufferedFile *>(user)->position(); },
    };
    return io;
}

} // namespace lumivox::sound
