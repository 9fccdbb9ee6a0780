// The plain peer of lettrune-list: std::next_permutation over the letters (distinct, in
// increasing order, so it gives the same lines in the same order), each line and a line
// feed copied into a 64 KiB buffer, the buffer written to standard output when full.
//   list_peer LETTERS
#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    std::string line = argv[1];
    std::vector<char> buffer(64 * 1024);
    std::size_t used = 0;
    const auto flush = [&] {
        for (std::size_t done = 0; done < used;) {
            const ssize_t written = write(1, buffer.data() + done, used - done);
            if (written < 0)
                return false;
            done += std::size_t(written);
        }
        used = 0;
        return true;
    };
    do {
        if (used + line.size() + 1 > buffer.size() && !flush())
            return 1;
        std::memcpy(buffer.data() + used, line.data(), line.size());
        used += line.size();
        buffer[used++] = '\n';
    } while (std::next_permutation(line.begin(), line.end()));
    return flush() ? 0 : 1;
}
