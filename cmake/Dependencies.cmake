find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(RAQM REQUIRED IMPORTED_TARGET raqm)
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
pkg_check_modules(SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)
# Imported songs: Ogg Vorbis, FLAC and WAV are read by libsndfile and made MP3 once; archives (.osz) by libzip.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The menu music is played on General MIDI instruments by the build (tools/synth).
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
# Songs and menu music are mastered to an EBU R128 loudness, measured on the encoded MP3 (tools/common).
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
# Debian ships cpp-httplib compiled: the score server serves with it, and the tests that start a real server link it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The score server's store is Redis.
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
if(BEATFALL_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(BEATFALL_BENCHMARKS)
  find_package(benchmark REQUIRED)
  # bench_songs finds the sample songs' onsets with aubio (and reads the reference game music with libsndfile).
  pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
endif()
