# The recipe for the third-party libraries of the Windows build, sourced by scripts/build-windows.
# A change to this file makes a new cache key, so the libraries are built again; the build itself
# runs only when the keyed prefix is not complete.
#
# Each build_* function gets the unpacked Debian source folder, a scratch build folder and the
# install prefix; all libraries are static, for x86_64-w64-mingw32 with POSIX threads.

# Debian source package names, in build order.
VANTREL_WIN64_SOURCES=(zlib pcre2 curl re2 googletest gettext)

third_party_cmake() {
  local src=$1 build=$2 prefix=$3
  shift 3
  cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$VANTREL_TOOLCHAIN" \
    -DVANTREL_WIN64_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TESTING=OFF \
    "$@" >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; return 1; }
  cmake --build "$build" >"$build.build.log" 2>&1 || { tail -50 "$build.build.log" >&2; return 1; }
  cmake --install "$build" >"$build.install.log" 2>&1 || { cat "$build.install.log" >&2; return 1; }
}

# Adds `flag` to the Cflags of the installed pkg-config file $1 (static builds of curl and PCRE2
# leave out the define their headers need to declare the functions without dllimport).
add_pc_cflag() {
  grep -q -- "$2" "$1" || sed -i "s|^Cflags: \(.*\)$|Cflags: \1 $2|" "$1"
}

# zlib, static, through its own configure script (its CMake build would also make a DLL that
# curl's search could pick): libcurl decodes gzip and deflate bodies with it, and the tests make
# such bodies with it.
build_zlib() {
  local src=$1 build=$2 prefix=$3
  cp -a "$src" "$build"
  (cd "$build" &&
    CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
      RANLIB=x86_64-w64-mingw32-ranlib CFLAGS=-O2 ./configure --static --prefix="$prefix" &&
    make libz.a && make install) >"$build.build.log" 2>&1 || { tail -50 "$build.build.log" >&2; return 1; }
}

# PCRE2, 16-bit code units only (the general regex engine works on UTF-16), with JIT.
build_pcre2() {
  third_party_cmake "$1" "$2" "$3" \
    -DPCRE2_BUILD_PCRE2_8=OFF -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_BUILD_PCRE2_32=OFF \
    -DPCRE2_SUPPORT_JIT=ON -DPCRE2_SUPPORT_UNICODE=ON \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF \
    -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBBZ2=OFF -DPCRE2_SUPPORT_LIBEDIT=OFF \
    -DPCRE2_SUPPORT_LIBREADLINE=OFF
  add_pc_cflag "$3/lib/pkgconfig/libpcre2-16.pc" -DPCRE2_STATIC
}

# curl: HTTP and HTTPS only, TLS through Schannel (the Windows certificate store), cookies and
# proxies kept, gzip and deflate bodies decoded with the zlib above; no other TLS library, no
# brotli or zstd, no IDN (net/ turns international names into punycode itself), PSL or SSH
# libraries.
build_curl() {
  third_party_cmake "$1" "$2" "$3" \
    -DBUILD_CURL_EXE=OFF -DENABLE_MANUAL=OFF \
    -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON \
    -DCURL_ENABLE_SSL=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
    -DCURL_USE_MBEDTLS=OFF -DCURL_USE_BEARSSL=OFF -DCURL_USE_WOLFSSL=OFF -DCURL_USE_NSS=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
    -DCURL_ZLIB=ON -DZLIB_INCLUDE_DIR="$3/include" -DZLIB_LIBRARY="$3/lib/libz.a" \
    -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF \
    -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DCURL_USE_LIBPSL=OFF \
    -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_USE_GSSAPI=OFF \
    -DENABLE_UNIX_SOCKETS=OFF -DPICKY_COMPILER=OFF
  # Its pkg-config file lists the compiler's own runtime libraries as well (an import library of
  # winpthread among them, which would defeat the static link); keep only what curl itself needs.
  sed -i -e 's|^Libs:.*|Libs: -L${libdir} -lcurl|' \
    -e 's|^Libs.private:.*|Libs.private: -lz -lws2_32 -lcrypt32 -lbcrypt -ladvapi32|' \
    "$3/lib/pkgconfig/libcurl.pc"
  add_pc_cflag "$3/lib/pkgconfig/libcurl.pc" -DCURL_STATICLIB
}

# RE2. Debian's source leaves out the generated tables; they are made again from Debian's
# unicode-data (/usr/share/unicode, which Debian's patch to re2/unicode.py points at) and the Perl
# script, as Debian's own build does with REBUILD_TABLES=1.
build_re2() {
  local src=$1
  (cd "$src" &&
    perl re2/make_perl_groups.pl >re2/perl_groups.cc &&
    python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc &&
    python3 re2/make_unicode_groups.py >re2/unicode_groups.cc)
  third_party_cmake "$1" "$2" "$3" -DRE2_BUILD_TESTING=OFF
  # This RE2 release installs no pkg-config file; the project finds RE2 through one.
  local version
  version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
  mkdir -p "$3/lib/pkgconfig"
  cat >"$3/lib/pkgconfig/re2.pc" <<PC
prefix=$3
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: re2
Description: RE2 regular expression library (static, Windows)
Version: ${version%%+*}
Libs: -L\${libdir} -lre2
Libs.private: -pthread
Cflags: -I\${includedir} -pthread
PC
}

# GoogleTest and GoogleMock for the cross-built test programs.
build_googletest() {
  third_party_cmake "$1" "$2" "$3" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
}

# GNU libintl, from the runtime half of Debian's gettext source (gettext-runtime/intl) alone:
# vantrel-harvest reads the same .mo catalogues as on Linux through it. Static, without iconv (the
# catalogues are UTF-8 and the command line asks for UTF-8), with Windows' own locks. Debian's
# patches change configure.ac and Makefile.am files that its own build regenerates with autoreconf;
# none of those changes touches libintl, so the generated files are marked newer than their
# sources and the upstream configure script is used as it is.
build_gettext() {
  local src=$1 build=$2 prefix=$3
  find "$src" -name aclocal.m4 -exec touch {} +
  find "$src" \( -name configure -o -name Makefile.in -o -name config.h.in \) -exec touch {} +
  mkdir -p "$build"
  (cd "$build" &&
    "$src/gettext-runtime/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" \
      --enable-static --disable-shared --disable-java --disable-csharp --disable-libasprintf \
      --disable-c++ --without-libiconv-prefix --without-libintl-prefix --enable-threads=windows \
      am_cv_func_iconv=no CC=x86_64-w64-mingw32-gcc-posix CFLAGS=-O2 &&
    make -C intl && make -C intl install) >"$build.build.log" 2>&1 ||
    { tail -50 "$build.build.log" >&2; return 1; }
}
