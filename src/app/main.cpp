#include <cstdio>

int main(int argc, char** argv) {
    std::printf("marrowdeep %s\n", MD_VERSION);
    return 0;
}
