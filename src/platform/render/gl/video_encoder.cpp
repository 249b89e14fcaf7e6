/*
 * Turns a stream of equally sized RGBA frames into a video file by piping them to a child ffmpeg
 * process. The child starts at the first frame, because raw video carries no size and it must be
 * given on the command line. Frames then go down one pipe while a thread drains ffmpeg's messages
 * from a second. Finishing closes the frame pipe, waits for the child and turns a bad exit into an
 * exception carrying those messages. A pid of -1 means that no child is running, and once finished
 * the encoder accepts no more frames.
 */
#include "platform/render/gl/video_encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace hw::gl {

namespace {

std::string lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::vector<std::string> codecArguments(const std::filesystem::path& file) {
    const std::string ext = lower(file.extension().string());
    if (ext == ".mp4" || ext == ".mkv" || ext == ".mov") {
        return {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p"};
    }
    if (ext == ".webm") {
        // For VP9, a bit rate of 0 makes -crf a pure quality target; with a nonzero rate it would
        // be capped by that rate.
        return {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "32", "-pix_fmt", "yuv420p"};
    }
    return {};
}

}  // namespace

bool VideoEncoder::available() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((dir + "/ffmpeg").c_str(), X_OK) == 0) return true;
    }
    return false;
}

VideoEncoder::VideoEncoder(std::filesystem::path file, float framesPerSecond)
    : file_(std::filesystem::absolute(std::move(file))), fps_(framesPerSecond) {
    // Written as a negated comparison so that NaN is rejected too; fps_ <= 0 would let it through.
    if (!(fps_ > 0)) throw std::invalid_argument("video frame rate must be above 0");
    if (!available()) {
        throw std::runtime_error("video " + file_.string() +
                                 " needs the ffmpeg program, which is not on PATH (install the "
                                 "ffmpeg package)");
    }
}

VideoEncoder::~VideoEncoder() {
    if (!finished_) stop();
}

void VideoEncoder::start(int width, int height) {
    // A pipe whose reader has gone must give an error, not end the process.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], err[2];
    // Close-on-exec keeps the child from inheriting the parent's pipe ends. If ffmpeg held a copy
    // of in[1], its own input would never reach end of file and stop() would wait forever.
    if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for ffmpeg");
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error("no pipe for ffmpeg");
    }
    // H.264 and VP9 in 4:2:0 need even sizes: pad by one pixel where needed.
    std::vector<std::string> args = {"ffmpeg",
                                     "-hide_banner",
                                     "-loglevel",
                                     "error",
                                     "-y",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "rgba",
                                     "-s",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "-r",
                                     std::to_string(fps_),
                                     "-i",
                                     "pipe:0",
                                     "-vf",
                                     "pad=ceil(iw/2)*2:ceil(ih/2)*2"};
    // Codec options follow the input and precede the output name, since ffmpeg applies options to
    // the next file named.
    for (std::string& a : codecArguments(file_)) args.push_back(std::move(a));
    args.push_back("file:" + file_.string());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not grow or change from here until the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(err[1]);
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno. pid_ is
    // still -1 here, so stop() has nothing to wait for.
    if (rc != 0) {
        ::close(in[1]);
        ::close(err[0]);
        throw std::runtime_error("ffmpeg cannot start for video " + file_.string() + ": " +
                                 std::strerror(rc));
    }
    pid_ = pid;
    stdinFd_ = in[1];
    stderrFd_ = err[0];
    width_ = width;
    height_ = height;
    // Started after stderrFd_ is set, since the thread reads it. It keeps reading once about 64
    // KiB are stored and drops the rest: if it stopped, a full pipe would block ffmpeg, and then
    // addFrame's writes as well.
    stderrReader_ = std::thread([this] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(stderrFd_, buffer, sizeof buffer);
            if (n > 0) {
                if (messages_.size() < 64 * 1024) messages_.append(buffer, std::size_t(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    });
}

void VideoEncoder::addFrame(int width, int height, std::span<const std::uint8_t> rgba) {
    if (finished_) throw std::logic_error("video " + file_.string() + " is already finished");
    if (rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        throw std::invalid_argument("video frame of " + std::to_string(rgba.size()) +
                                    " bytes is not " + std::to_string(width) + " x " +
                                    std::to_string(height) + " RGBA");
    }
    // The byte count is checked first, so a malformed first frame starts no process and fixes no
    // size.
    if (pid_ < 0) start(width, height);
    if (width != width_ || height != height_) {
        throw std::invalid_argument("video " + file_.string() + " is " + std::to_string(width_) +
                                    " x " + std::to_string(height_) + "; a frame of " +
                                    std::to_string(width) + " x " + std::to_string(height) +
                                    " cannot join it");
    }
    const std::uint8_t* data = rgba.data();
    std::size_t left = rgba.size();
    while (left > 0) {
        // A pipe may take only part of a frame per write; 1920 x 1080 is 8,294,400 bytes, so the
        // loop advances by what was accepted.
        const ssize_t n = ::write(stdinFd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            finish();  // throws with ffmpeg's reason
            throw std::runtime_error("ffmpeg stopped reading frames for video " + file_.string());
        }
        data += n;
        left -= std::size_t(n);
    }
    ++count_;
}

// The order matters: closing the input lets ffmpeg complete the file and exit, its exit ends the
// message stream, and only then can the reader be joined. stderrFd_ is closed after the join
// because the thread still uses it. The returned value is the raw waitpid status.
int VideoEncoder::stop() {
    if (pid_ < 0) return -1;
    ::close(stdinFd_);
    stdinFd_ = -1;
    if (stderrReader_.joinable()) stderrReader_.join();
    ::close(stderrFd_);
    stderrFd_ = -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
}

void VideoEncoder::finish() {
    if (finished_) return;
    // Set before anything can throw, so a failure is reported once: later calls return at once and
    // the destructor does not stop again.
    finished_ = true;
    // With no frame counted but a child running, the first write failed; that case goes on to
    // stop() to fetch ffmpeg's reason.
    if (count_ == 0 && pid_ < 0) {
        throw std::runtime_error("video " + file_.string() + " has no frames");
    }
    const int status = stop();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // messages_ needs no lock here, because stop() has joined the thread that fills it.
        throw std::runtime_error(
            "ffmpeg could not write video " + file_.string() + ": " +
            (messages_.empty() ? "exit status " + std::to_string(status) : messages_));
    }
}

}  // namespace hw::gl
