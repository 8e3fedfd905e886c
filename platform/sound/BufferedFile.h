#pragma once

#include <sndfile.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace lumivox::sound {

// Opens fileName for reading only when it is a regular file. The open
// never waits: a named pipe nobody writes to, or a device, would otherwise
// stop the caller (the player's music, the waveform overview) in open()
// or read it without end. Such a file is refused with a message naming it
// on the error output; -1 for it and for a file that cannot be opened. The
// descriptor comes back in blocking mode; *size gets the file's length.
int OpenRegularFile(const std::string &fileName, off_t *size);

// A sound file read through a buffer of its own, for the decoders' reader
// hooks: libsndfile reads a block at a time (a few kilobytes, often in
// pieces) and mpg123 a frame at a time (a few hundred bytes), each a
// system call of its own; through the buffer the disc is read in large,
// sequential pieces. Reading only.
class BufferedFile {
public:
    // Null when the name is no regular file that can be opened
    // (OpenRegularFile).
    static std::unique_ptr<BufferedFile> open(const std::string &fileName);
    ~BufferedFile();
    BufferedFile(const BufferedFile &) = delete;
    BufferedFile &operator=(const BufferedFile &) = delete;

    // Bytes read; fewer only at the end of the file or on an error.
    sf_count_t read(void *to, sf_count_t count);
    // lseek's meaning; -1 for a position before the start.
    sf_count_t seek(sf_count_t offset, int whence);
    sf_count_t length() const { return m_length; }
    sf_count_t position() const { return m_position; }

    // The callbacks for sf_open_virtual, with this object as the user data.
    static SF_VIRTUAL_IO &sndfileIo();
    // The reader for mpg123_replace_reader_handle, with this object as the
    // handle given to mpg123_open_handle.
    static ssize_t mpg123Read(void *file, void *to, size_t count);
    static off_t mpg123Seek(void *file, off_t offset, int whence);

private:
    explicit BufferedFile(int fd, sf_count_t length);

    bool fill();

    int m_fd;
    sf_count_t m_length;
    sf_count_t m_filePosition = 0; // where the next read(2) starts
    sf_count_t m_position = 0;     // what the caller reads next
    std::vector<char> m_buffer;
    sf_count_t m_bufferStart = 0; // file offset of m_buffer[0]
    sf_count_t m_bufferSize = 0;  // valid bytes in m_buffer
};

} // namespace lumivox::sound
