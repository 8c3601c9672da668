#include "viewing/tangent.hpp"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

#include "viewing/fp_environment.hpp"

#if defined(__FAST_MATH__)
#error "Tangent needs IEEE arithmetic: build without -ffast-math"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "Tangent needs double operations rounded to double (on i386: -msse2 -mfpmath=sse)"
#endif

// The exact sums and products below must not be fused, whatever the build says.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

// Outline. x = k pi/2 + r with |r| <= pi/4, so tan(x) = tan(r) for even k and
// -1/tan(r) for odd k. The fast stage reduces exactly (Cody-Waite with three
// pieces of pi/2 below 3pi/4, Payne-Hanek with 128 fraction bits above),
// writes r = a + b with a = i/512 and |b| <= 2^-10, and evaluates
// tan(r) = (tan a + tan b) / (1 - tan a tan b) in double-double from a table
// of tan(i/512) and a short series for tan b. Its error bound decides the
// rounding but for about one random argument in 10^7 (more near 2^-26, where
// tan x - x comes close to half an ulp); then the accurate stage redoes
// everything in 256-bit fixed point (1024-bit if even that cannot decide,
// which no known argument needs: the hardest known cases have fewer than 80
// equal bits after the rounding bit).

namespace viewing {
namespace {

using std::uint32_t;
using std::uint64_t;

constexpr double kU = 0x1p-53;  // unit roundoff

// The bits of 2/pi after the binary point, 32 to a word, leading word first:
// enough for 1024 fraction bits of x 2/pi at the largest exponent.
constexpr uint32_t kTwoOverPi[68] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041,
    0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C,
    0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41,
    0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D,
    0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08,
    0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D, 0xA9E39161, 0x5EE61B08,
    0x6599855F, 0x14A06840, 0x8DFFD880, 0x4D732731, 0x06061556, 0xCA73A8C9,
    0x60E27BC0, 0x8C6B47C4, 0x19C367CD, 0xDCE8092A, 0x8359C476, 0x8B961CA6,
    0xDDAF44D1, 0x5719053E, 0xA5FF0705, 0x3F7E33E8, 0x32C2DE4F, 0x98327DBB,
    0xC33D26EF, 0x6B1E5EF8, 0x9F3A1F35, 0xCAF27F1D, 0x87F12190, 0x7C7C246A,
    0xFA6ED577, 0x2D30433B
};

// pi/2 - 1, 32 bits to a word, leading word first.
constexpr uint32_t kHalfPiFraction[32] = {
    0x921FB544, 0x42D18469, 0x898CC517, 0x01B839A2, 0x52049C11, 0x14CF98E8,
    0x04177D4C, 0x76273644, 0xA29410F3, 0x1C6809BB, 0xDF2A3367, 0x9A748636,
    0x605614DB, 0xE4BE286E, 0x9FC26ADA, 0xDAA3848B, 0xC90B6AEC, 0xC4BCFD8D,
    0xE89885D3, 0x4C6FDAD6, 0x17FEB96D, 0xE80D6FDB, 0xDC70D7F6, 0xB5133F4B,
    0x5D3E4822, 0xF8963FCC, 0x9250CCA3, 0xD9C8B67B, 0x8400F971, 0x42C77E0B,
    0x31B4906C, 0x38ABA734
};

// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 + O(2^-163).
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0;
constexpr double kHalfPi2 = 0x1.1a62633145c07p-54;
constexpr double kHalfPi3 = -0x1.f1976b7ed8fbcp-110;

// tan(i/512) as hi + lo with |tan - hi - lo| <= 2^-106 tan, for i = 0 .. 402.
constexpr double kTanTable[403][2] = {
    {0x0p+0, 0x0p+0},
    {0x1.0000155557777p-9, 0x1.ebaebc51fe27cp-63},
    {0x1.0000555577778p-8, 0x1.521687a1eedb7p-62},
    {0x1.8001200103342p-8, -0x1.7aa94eec7fcc7p-65},
    {0x1.00015557777afp-7, -0x1.12eaf386ee6bap-61},
    {0x1.40029ab12d65dp-7, -0x1.1defbcd577e1bp-62},
    {0x1.80048010336e3p-7, 0x1.ecaad2e6c5004p-61},
    {0x1.c007257859bebp-7, 0x1.9c78cffb4ece7p-63},
    {0x1.0005557778549p-6, -0x1.4792827ea2e3ep-60},
    {0x1.2007983d845eap-6, -0x1.31db14131d0d9p-62},
    {0x1.400a6b12d9739p-6, 0x1.4a19a921c2106p-64},
    {0x1.600dddfd204acp-6, -0x1.43f20c300cd9dp-60},
    {0x1.8012010341f4fp-6, 0x1.22272a5bc5679p-60},
    {0x1.a016e42d87fap-6, -0x1.5d488fd4f69dap-60},
    {0x1.c01c9785bc7bcp-6, -0x1.5dca4e0840077p-60},
    {0x1.e0232b174a6p-6, -0x1.95e336acc694bp-63},
    {0x1.00155777aec08p-5, 0x1.5f48b25fa0262p-59},
    {0x1.1019998e8172dp-5, 0x1.31f941a7e103p-59},
    {0x1.201e63d8a480ap-5, 0x1.1222c14f879d6p-61},
    {0x1.3023be5faffe4p-5, -0x1.8197933c1eb83p-59},
    {0x1.4029b12e5d036p-5, 0x1.d606e3db20fa3p-60},
    {0x1.5030445095d9p-5, -0x1.26524170189d1p-61},
    {0x1.60377fd3862bcp-5, 0x1.57c5b5a57dc9dp-59},
    {0x1.703f6bc5ab446p-5, 0x1.18d0a3ecbcddfp-61},
    {0x1.80481036e4452p-5, 0x1.3d85e10c65fcep-60},
    {0x1.90517538826dap-5, -0x1.a79f35faa3749p-60},
    {0x1.a05ba2dd59647p-5, -0x1.679ac4992a781p-60},
    {0x1.b066a139cf877p-5, 0x1.392d2670fa8d2p-59},
    {0x1.c0727863ee42dp-5, -0x1.b4e57b2e2af0ap-59},
    {0x1.d07f3073726eap-5, 0x1.9d816a5283585p-60},
    {0x1.e08cd181dcb49p-5, 0x1.1f1e3f975e8d9p-59},
    {0x1.f09b63aa81fc4p-5, 0x1.ba57819016d08p-59},
    {0x1.005577854df01p-4, -0x1.f35b10671bea1p-58},
    {0x1.085dbde0ac94dp-4, 0x1.f4d5d7ddc158p-63},
    {0x1.106688f7f72b9p-4, -0x1.fcb55985490cdp-58},
    {0x1.186fdcdcd3145p-4, -0x1.42f12cd35c647p-59},
    {0x1.2079bda1f91bap-4, 0x1.5ac87bc418048p-58},
    {0x1.28842f5b3dca7p-4, -0x1.7ca3e0edb4c98p-60},
    {0x1.308f361d99ba9p-4, 0x1.4cbd5df35d928p-58},
    {0x1.389ad5ff31f0bp-4, -0x1.37d42682311d3p-59},
    {0x1.40a71317603a9p-4, 0x1.e341cf23dfe5cp-58},
    {0x1.48b3f17ebb935p-4, 0x1.1ea75fca14642p-59},
    {0x1.50c1754f208c2p-4, 0x1.882408c7292d9p-59},
    {0x1.58cfa2a3b9bb3p-4, 0x1.7f4ff4601e913p-58},
    {0x1.60de7d99082fep-4, -0x1.0b00eb95c6311p-58},
    {0x1.68ee0a4cebec9p-4, -0x1.fc744b11fbe8bp-59},
    {0x1.70fe4cdeac66dp-4, -0x1.1b411517ec664p-61},
    {0x1.790f496f010d4p-4, -0x1.8d3a058cec68p-58},
    {0x1.8121042019d39p-4, 0x1.e53de54163d36p-58},
    {0x1.89338115a7c57p-4, 0x1.a93aec68bf392p-58},
    {0x1.9146c474e59f3p-4, -0x1.2c14bd88ab69p-61},
    {0x1.995ad264a06d9p-4, 0x1.593bdadb8cbfcp-58},
    {0x1.a16faf0d40347p-4, 0x1.5a68ce2de7e1bp-58},
    {0x1.a9855e98d09c1p-4, -0x1.e26477464caecp-58},
    {0x1.b19be53309a58p-4, 0x1.11d0926bdd64cp-59},
    {0x1.b9b347095866ep-4, 0x1.e0fe0557ff462p-60},
    {0x1.c1cb884ae7ce3p-4, -0x1.91f3cfab70c67p-60},
    {0x1.c9e4ad28a96c4p-4, 0x1.98ca7f80231bcp-59},
    {0x1.d1feb9d55e475p-4, 0x1.d3589cdd18a1ap-58},
    {0x1.da19b2859fb56p-4, 0x1.a1585d496057cp-58},
    {0x1.e2359b6fe83eap-4, 0x1.1322f1cadf7cfp-58},
    {0x1.ea5278cc9c882p-4, 0x1.8680ecb425b97p-60},
    {0x1.f2704ed61446dp-4, -0x1.1ac2a45c07caep-59},
    {0x1.fa8f21c8a33bp-4, -0x1.66557338b9447p-59},
    {0x1.01577af1511a5p-3, -0x1.fba60a478d2bp-59},
    {0x1.0567e7b23c102p-3, -0x1.8c4420b7efaf7p-58},
    {0x1.0978d948518e9p-3, -0x1.4e345bde11555p-57},
    {0x1.0d8a51d5e0ce3p-3, -0x1.5327376251501p-57},
    {0x1.119c537e4dc4dp-3, -0x1.86d1b3972f757p-57},
    {0x1.15aee06615be7p-3, 0x1.9f6226eb0be81p-57},
    {0x1.19c1fab2d3fb6p-3, -0x1.071d32f0e64abp-57},
    {0x1.1dd5a48b46529p-3, -0x1.6d08cae4af8e5p-57},
    {0x1.21e9e01751d9cp-3, -0x1.8f2e9b85cdb48p-60},
    {0x1.25feaf8007924p-3, 0x1.3304c140f8293p-57},
    {0x1.2a1414efa91bp-3, -0x1.fe29e60935febp-59},
    {0x1.2e2a1291ad67bp-3, 0x1.7eaa030b1f4f4p-57},
    {0x1.3240aa92c57ddp-3, -0x1.d06af58819344p-57},
    {0x1.3657df20e1364p-3, -0x1.02df5d8c0a06p-57},
    {0x1.3a6fb26b34056p-3, -0x1.bb0caa218e6a2p-59},
    {0x1.3e8826a239c8p-3, 0x1.0e1ef2c551066p-57},
    {0x1.42a13df7bb968p-3, -0x1.981948de81acp-57},
    {0x1.46bafa9ed49d4p-3, -0x1.507b3716374a4p-59},
    {0x1.4ad55ecbf6fbbp-3, -0x1.f32b8a1bee604p-57},
    {0x1.4ef06cb4f0a88p-3, -0x1.68dc44450c53bp-57},
    {0x1.530c2690f05c9p-3, 0x1.7b323bbdd11bcp-57},
    {0x1.57288e988a83dp-3, -0x1.7cc0a363f484ap-61},
    {0x1.5b45a705be341p-3, -0x1.826841e80b7edp-57},
    {0x1.5f637213fa2abp-3, -0x1.9a9a7e05ec121p-57},
    {0x1.6381f20021d08p-3, -0x1.9360ee39e7d86p-58},
    {0x1.67a1290892443p-3, -0x1.b98fe19fbb804p-60},
    {0x1.6bc1196d276b6p-3, 0x1.bb5113cdf4871p-60},
    {0x1.6fe1c56f410a8p-3, -0x1.613c83c861b54p-58},
    {0x1.74032f51c7e36p-3, 0x1.c407111cded9fp-57},
    {0x1.7825595932db1p-3, 0x1.84b18d867c2fp-57},
    {0x1.7c4845cb8c264p-3, -0x1.7506b8c92b0a2p-59},
    {0x1.806bf6f0767d2p-3, -0x1.79feb43b2c673p-58},
    {0x1.84906f1132568p-3, 0x1.20efcd2f809c3p-60},
    {0x1.88b5b078a32a3p-3, -0x1.5cb4818206d5ap-58},
    {0x1.8cdbbd7354babp-3, 0x1.5489bdeb7b1c9p-58},
    {0x1.9102984f8066dp-3, -0x1.1c0e59feda127p-61},
    {0x1.952a435d12828p-3, 0x1.a5f37e2e25488p-61},
    {0x1.9952c0edafb7dp-3, -0x1.d2e089c8b1c19p-61},
    {0x1.9d7c1354ba6f9p-3, -0x1.cf1fa5c7be096p-57},
    {0x1.a1a63ce75841ep-3, 0x1.963c731c5e52p-57},
    {0x1.a5d13ffc776f5p-3, 0x1.b89182a3a38d7p-57},
    {0x1.a9fd1eecd4617p-3, 0x1.c845606daaeap-57},
    {0x1.ae29dc12ff346p-3, -0x1.b45238c88b4e1p-58},
    {0x1.b25779cb61485p-3, -0x1.2bf81826f0568p-58},
    {0x1.b685fa7442dcp-3, 0x1.15e2fa0afabd5p-57},
    {0x1.bab5606dd0afap-3, -0x1.bea0a18b8dc2cp-57},
    {0x1.bee5ae1a21b03p-3, 0x1.602107fe39146p-58},
    {0x1.c316e5dd3cacap-3, -0x1.39d0f599964bp-57},
    {0x1.c7490a1d1e12dp-3, 0x1.d2fc0e48d3694p-58},
    {0x1.cb7c1d41bdb6dp-3, -0x1.13a9d4064fceep-57},
    {0x1.cfb021b514a25p-3, 0x1.33a06b8e2aap-57},
    {0x1.d3e519e322ee7p-3, 0x1.5b75824e11fccp-57},
    {0x1.d81b0839f5a64p-3, -0x1.ceb733107c419p-57},
    {0x1.dc51ef29acb32p-3, -0x1.12000407cc891p-57},
    {0x1.e089d12480d33p-3, 0x1.ae1f7579b3fd8p-57},
    {0x1.e4c2b09ec9994p-3, 0x1.3a4591b473cf1p-57},
    {0x1.e8fc900f0376bp-3, -0x1.b971a98dc7fbp-57},
    {0x1.ed3771edd5cf9p-3, 0x1.909bb8d7e5593p-59},
    {0x1.f17358b619196p-3, -0x1.0aab21163cf59p-57},
    {0x1.f5b046e4dd036p-3, -0x1.767df8d3d2b2bp-57},
    {0x1.f9ee3ef96eaa2p-3, -0x1.c70683abde1b8p-58},
    {0x1.fe2d43755ed56p-3, -0x1.af9e7634e20c1p-60},
    {0x1.0136ab6e44206p-2, 0x1.3a7ac46e45fffp-58},
    {0x1.03573dda8af7bp-2, 0x1.9cb30e7a26bd3p-56},
    {0x1.05785a43c4c56p-2, -0x1.9c6bfe7769a3dp-58},
    {0x1.079a01ef60e61p-2, 0x1.7e09c14eb1d3p-56},
    {0x1.09bc362400794p-2, 0x1.40b8634043bcbp-56},
    {0x1.0bdef82979a16p-2, -0x1.caf2362f948bp-56},
    {0x1.0e024948dac9fp-2, -0x1.51349a0419593p-58},
    {0x1.10262acc6df3ep-2, 0x1.6443f91f63f94p-59},
    {0x1.124a9dffbc075p-2, -0x1.fe1d3986fe341p-56},
    {0x1.146fa42f902b8p-2, 0x1.d3f10a80d1d01p-56},
    {0x1.16953ea9fb257p-2, 0x1.06b03f377d8fp-59},
    {0x1.18bb6ebe56bbap-2, -0x1.94f8130e12b01p-56},
    {0x1.1ae235bd4920fp-2, 0x1.04d71be59e1fbp-56},
    {0x1.1d0994f8c865cp-2, -0x1.928d19959698fp-56},
    {0x1.1f318dc41deecp-2, 0x1.416ec874dbce6p-56},
    {0x1.215a2173e9f36p-2, 0x1.cea95021e50abp-56},
    {0x1.2383515e2701dp-2, 0x1.a622a8757f776p-58},
    {0x1.25ad1eda2d8a2p-2, 0x1.afc876c75736dp-56},
    {0x1.27d78b40b7704p-2, 0x1.f391de0df335dp-56},
    {0x1.2a0297ebe3a47p-2, 0x1.184a94d96da5cp-56},
    {0x1.2c2e463739c2dp-2, 0x1.cb93c32f2fb7ap-59},
    {0x1.2e5a977fadb9fp-2, -0x1.7cf5a9153f4d3p-56},
    {0x1.30878d23a3785p-2, -0x1.4da5be0bf5995p-56},
    {0x1.32b52882f2a14p-2, -0x1.3a7cce0ebdbe2p-56},
    {0x1.34e36afeea48cp-2, -0x1.1fd0a90569f3cp-57},
    {0x1.371255fa54b6ep-2, 0x1.f604b296db9eep-57},
    {0x1.3941ead97b329p-2, -0x1.736dee67c7385p-57},
    {0x1.3b722b0229d3bp-2, -0x1.4c40f145c4db3p-56},
    {0x1.3da317dbb35d2p-2, -0x1.6c1a67e091f49p-59},
    {0x1.3fd4b2cef51e5p-2, -0x1.3034cf92e8e6dp-58},
    {0x1.4206fd465adc8p-2, -0x1.1b4ce8080e5e1p-56},
    {0x1.4439f8ade2c4p-2, 0x1.1488186b7dd8fp-56},
    {0x1.466da6732161ap-2, -0x1.d3131da867feep-58},
    {0x1.48a2080545a3ap-2, 0x1.32dd8ca75ceb7p-57},
    {0x1.4ad71ed51ce39p-2, -0x1.b8c42b22fff4bp-56},
    {0x1.4d0cec5516f7bp-2, -0x1.6b2c8d91b1214p-56},
    {0x1.4f4371f94a4d6p-2, -0x1.2f20f31d1b0bdp-58},
    {0x1.517ab137780bap-2, -0x1.49c261d46e225p-56},
    {0x1.53b2ab87103e2p-2, -0x1.8f297160606e5p-57},
    {0x1.55eb626136095p-2, -0x1.4b0a10dc7666cp-56},
    {0x1.5824d740c3e6ep-2, -0x1.d5e92cb3f7792p-56},
    {0x1.5a5f0ba24feb5p-2, 0x1.c466b96ea4602p-57},
    {0x1.5c9a01043014bp-2, -0x1.8a3aeeb99c243p-57},
    {0x1.5ed5b8e67ea1ep-2, 0x1.76d9e3ac47bdbp-58},
    {0x1.611234cb1e73dp-2, 0x1.f2dc65b5db12p-56},
    {0x1.634f7635bf779p-2, 0x1.d6411b8974054p-57},
    {0x1.658d7eabe319ep-2, -0x1.6b4f98a342f61p-56},
    {0x1.67cc4fb4e0c46p-2, 0x1.44147bca6beb3p-56},
    {0x1.6a0bead9ea64cp-2, -0x1.d636b832182f8p-61},
    {0x1.6c4c51a610fcfp-2, 0x1.fe74cbdaaabf8p-59},
    {0x1.6e8d85a6493e1p-2, -0x1.80e8ea578b238p-56},
    {0x1.70cf8869702ccp-2, -0x1.6d5f5c6184c6cp-57},
    {0x1.73125b804fd02p-2, -0x1.83135d98dfabep-56},
    {0x1.7556007da3ea9p-2, -0x1.32cba507185f3p-57},
    {0x1.779a78f61ebd5p-2, -0x1.f6b39691799f1p-56},
    {0x1.79dfc6806dd62p-2, 0x1.8b088777fe081p-56},
    {0x1.7c25eab53ee84p-2, -0x1.99d93ac3d79dfp-60},
    {0x1.7e6ce72f44af4p-2, -0x1.cb8b418a73e4cp-57},
    {0x1.80b4bd8b3bdd9p-2, 0x1.5a80279094351p-59},
    {0x1.82fd6f67f015cp-2, 0x1.969c7dde1860cp-58},
    {0x1.8546fe6640eedp-2, 0x1.668778014787bp-56},
    {0x1.87916c2927041p-2, 0x1.2629d96bbdbe6p-57},
    {0x1.89dcba55b9103p-2, -0x1.44e7869224429p-56},
    {0x1.8c28ea933114p-2, 0x1.8731cc69c8d9fp-57},
    {0x1.8e75fe8af1893p-2, -0x1.aeacbde680faep-56},
    {0x1.90c3f7e88aa03p-2, -0x1.dff73ff18e9d1p-58},
    {0x1.9312d859bf8bp-2, -0x1.de9ddeb7d418p-57},
    {0x1.9562a18e8bd35p-2, 0x1.b7170b2cb7204p-56},
    {0x1.97b3553928bdap-2, 0x1.0c27b1cb6b492p-56},
    {0x1.9a04f50e12b83p-2, -0x1.6552a53765e77p-56},
    {0x1.9c5782c40ed6ep-2, 0x1.59de2842977fcp-56},
    {0x1.9eab0014305c2p-2, -0x1.ad1be77d7b1b4p-57},
    {0x1.a0ff6eb9de4dep-2, 0x1.0b3f4ef78100ap-58},
    {0x1.a354d072d918ap-2, -0x1.548c97188e52dp-56},
    {0x1.a5ab26ff403edp-2, -0x1.522f5c7d91fa7p-59},
    {0x1.a802742198165p-2, -0x1.41335e52e7dbp-56},
    {0x1.aa5ab99ecf92dp-2, 0x1.f4da0c3eb5771p-57},
    {0x1.acb3f93e461e9p-2, 0x1.3fffb102c90b6p-56},
    {0x1.af0e34c9d1807p-2, -0x1.d0bddceaa69d4p-56},
    {0x1.b1696e0dc3d03p-2, 0x1.3618e75e67784p-59},
    {0x1.b3c5a6d8f1796p-2, 0x1.2a5ed818d74d4p-56},
    {0x1.b622e0fcb74cp-2, 0x1.fcbdad64d689dp-56},
    {0x1.b8811e4d009c3p-2, -0x1.2f8192327ea6bp-58},
    {0x1.bae060a04d704p-2, 0x1.389dbbd427efdp-56},
    {0x1.bd40a9cfb8be4p-2, 0x1.01f92997ba9f9p-58},
    {0x1.bfa1fbb6feb7fp-2, 0x1.8642f19605ba8p-56},
    {0x1.c20458348326bp-2, 0x1.bbe1ebd1bdd9bp-60},
    {0x1.c467c12957d65p-2, -0x1.a4235e1fc6ca2p-60},
    {0x1.c6cc387943101p-2, -0x1.168a008a4f3b9p-57},
    {0x1.c931c00ac6252p-2, 0x1.98803fd17d7aep-56},
    {0x1.cb9859c724099p-2, -0x1.923f8a8057bf7p-57},
    {0x1.ce00079a67fefp-2, -0x1.e79abb1fa983p-56},
    {0x1.d068cb736c5p-2, 0x1.895af99c04e01p-56},
    {0x1.d2d2a743e11cfp-2, 0x1.d9b9c5250b3d1p-56},
    {0x1.d53d9d0053381p-2, -0x1.95b3890de5b0ep-61},
    {0x1.d7a9aea03314p-2, -0x1.94df2c364aca5p-56},
    {0x1.da16de1ddbc31p-2, 0x1.a0edccbe77631p-56},
    {0x1.dc852d769a086p-2, 0x1.5ebd45a68b5f4p-57},
    {0x1.def49eaab37a1p-2, 0x1.1e48c7a265428p-56},
    {0x1.e16533bd6db63p-2, -0x1.0cd9ee94a279dp-57},
    {0x1.e3d6eeb515a94p-2, -0x1.bfb2d1d9ba62fp-57},
    {0x1.e649d19b06e78p-2, -0x1.7c7f0549fa4dcp-59},
    {0x1.e8bdde7bb318bp-2, -0x1.551b271b4137p-58},
    {0x1.eb331766a976ap-2, 0x1.2a6f2d0cfc74ep-57},
    {0x1.eda97e6e9e5f1p-2, 0x1.10ad8f0c3d16dp-59},
    {0x1.f02115a972f8ap-2, 0x1.4cf2852209f07p-56},
    {0x1.f299df303cebbp-2, -0x1.925b4a577d0aap-58},
    {0x1.f513dd1f4e2eap-2, -0x1.39c1af799dac5p-57},
    {0x1.f78f11963ce6ap-2, -0x1.a0b36452fa263p-57},
    {0x1.fa0b7eb7eb5c8p-2, -0x1.84cea59fddeabp-56},
    {0x1.fc8926aa90063p-2, -0x1.d94cbf8f86866p-56},
    {0x1.ff080b97bda52p-2, -0x1.4ef2dd1e970bep-57},
    {0x1.00c417d635bcep-1, 0x1.a42f326a4f815p-56},
    {0x1.0204ca8c7ec63p-1, 0x1.9a318a40e0e28p-56},
    {0x1.03461f08a685dp-1, -0x1.71d22a449a2eap-55},
    {0x1.0488166658605p-1, 0x1.889d8974a62efp-55},
    {0x1.05cab1c302cd4p-1, -0x1.d7938b4b51b4dp-55},
    {0x1.070df23ddba71p-1, 0x1.f29dec7a95c22p-55},
    {0x1.0851d8f7e487dp-1, 0x1.f53c3fb2b2a2cp-57},
    {0x1.09966713ef3p-1, -0x1.711d520c073a1p-55},
    {0x1.0adb9db6a1fap-1, 0x1.aa7c65faf545ap-56},
    {0x1.0c217e067c594p-1, -0x1.bc923676ab10bp-58},
    {0x1.0d68092bdb64ep-1, -0x1.9115b88532a0ap-55},
    {0x1.0eaf4050fe6efp-1, 0x1.dd33d314c28b9p-55},
    {0x1.0ff724a20ba82p-1, -0x1.23095b3a1f2b6p-56},
    {0x1.113fb74d14cf1p-1, -0x1.3a29aa7f84214p-58},
    {0x1.1288f9821bed4p-1, 0x1.63d4764a30292p-55},
    {0x1.13d2ec7318203p-1, -0x1.3b592c0c7654fp-57},
    {0x1.151d9153fa6f6p-1, -0x1.61baf146a7cp-57},
    {0x1.1668e95ab2afep-1, -0x1.c152e2d2f66a3p-55},
    {0x1.17b4f5bf3474ap-1, 0x1.0c5e59201e209p-55},
    {0x1.1901b7bb7c0cdp-1, -0x1.82127c95df5cp-57},
    {0x1.1a4f308b938f1p-1, 0x1.b7fbecbc98047p-56},
    {0x1.1b9d616d97f35p-1, -0x1.2588388af234p-57},
    {0x1.1cec4ba1be39fp-1, -0x1.27c1889a1ec0ap-55},
    {0x1.1e3bf06a58a18p-1, -0x1.2347045223018p-55},
    {0x1.1f8c510bdbeabp-1, -0x1.e721e0f2491d7p-56},
    {0x1.20dd6ecce4aacp-1, 0x1.3949f4818199fp-56},
    {0x1.222f4af63cacdp-1, 0x1.5ffe451c2abd6p-56},
    {0x1.2381e6d2e061ep-1, 0x1.7e96abfe3d98bp-55},
    {0x1.24d543b004604p-1, -0x1.880bc03476816p-56},
    {0x1.262962dd1af1ep-1, 0x1.81192197f248bp-55},
    {0x1.277e45abd9b2ep-1, -0x1.cf6e2f81355d7p-55},
    {0x1.28d3ed703f3edp-1, -0x1.02e093fa02c19p-55},
    {0x1.2a2a5b8098efp-1, -0x1.13f80937a0c02p-55},
    {0x1.2b81913588a81p-1, 0x1.605df600d773ap-55},
    {0x1.2cd98fea0ab88p-1, 0x1.bf004c33955cbp-57},
    {0x1.2e3258fb7bc74p-1, 0x1.d7d9fe6e9ab0ep-57},
    {0x1.2f8bedc99ed3ap-1, -0x1.db2c6e62a40bdp-56},
    {0x1.30e64fb6a345dp-1, -0x1.e16d0d92116f3p-60},
    {0x1.324180272b11p-1, 0x1.f706216c491cp-55},
    {0x1.339d808250e6dp-1, -0x1.6636dc0f7fd75p-57},
    {0x1.34fa5231ae7c3p-1, 0x1.c0ab3d5b3eba7p-55},
    {0x1.3657f6a162e1p-1, -0x1.2109009fccbf7p-56},
    {0x1.37b66f4018e8ep-1, -0x1.1899339e50c0ep-56},
    {0x1.3915bd7f0da76p-1, -0x1.e9609d1527b69p-55},
    {0x1.3a75e2d216fe3p-1, -0x1.3bb3cdd02f1e5p-58},
    {0x1.3bd6e0afaa3edp-1, 0x1.1506071a42999p-55},
    {0x1.3d38b890e2df1p-1, -0x1.d545741414cc4p-56},
    {0x1.3e9b6bf189411p-1, -0x1.6bd9c64f728c2p-56},
    {0x1.3ffefc50198f5p-1, 0x1.a658cb23ba329p-55},
    {0x1.41636b2dcaac9p-1, -0x1.49ac00e961188p-56},
    {0x1.42c8ba0e9537ap-1, -0x1.1817d3747956ap-56},
    {0x1.442eea793aa47p-1, -0x1.c813320507f58p-56},
    {0x1.4595fdf74c696p-1, -0x1.97ba7956b28e5p-57},
    {0x1.46fdf6153342p-1, 0x1.61f928e1f0c3dp-57},
    {0x1.4866d46236872p-1, -0x1.a43cbe9fb246ep-57},
    {0x1.49d09a70839c8p-1, 0x1.5fe9b9cada66cp-56},
    {0x1.4b3b49d53574dp-1, -0x1.b407a46e33159p-56},
    {0x1.4ca6e4285c2b8p-1, 0x1.f987546a9fb2p-55},
    {0x1.4e136b0504b5fp-1, -0x1.cfa9c233bbb31p-56},
    {0x1.4f80e00940aa9p-1, -0x1.f825790b0f3cdp-56},
    {0x1.50ef44d62e204p-1, 0x1.2398590276273p-55},
    {0x1.525e9b0fffa4cp-1, 0x1.7f3eee8444f2dp-55},
    {0x1.53cee45e044bp-1, 0x1.0037473ae19b1p-55},
    {0x1.5540226aafd1ep-1, 0x1.a16c6117d00cep-55},
    {0x1.56b256e3a2e39p-1, 0x1.4ff493b6e992fp-57},
    {0x1.58258379b36dap-1, -0x1.4b30385a31254p-55},
    {0x1.5999a9e0f5129p-1, -0x1.ebf504ca1c5d4p-56},
    {0x1.5b0ecbd0c1b5p-1, 0x1.5b21dc31d8fb2p-55},
    {0x1.5c84eb03c21cep-1, 0x1.a894000c74f17p-56},
    {0x1.5dfc0937f6b6cp-1, 0x1.044254f360da1p-55},
    {0x1.5f74282ec06e5p-1, -0x1.1a30913359945p-55},
    {0x1.60ed49ace9a39p-1, -0x1.f820528c58205p-55},
    {0x1.62676f7aaf3bep-1, -0x1.738e704972aa9p-55},
    {0x1.63e29b63c9cecp-1, 0x1.1c8ef4c2f6d1ap-55},
    {0x1.655ecf3776ef1p-1, -0x1.a80657cbfeeb6p-55},
    {0x1.66dc0cc882908p-1, -0x1.3ab330f2350e6p-57},
    {0x1.685a55ed508bp-1, 0x1.3ab0e7445b441p-59},
    {0x1.69d9ac7fe63afp-1, -0x1.c705dfbd88464p-56},
    {0x1.6b5a125df43fap-1, -0x1.daaefef2bf829p-55},
    {0x1.6cdb8968e0583p-1, -0x1.359a24f129148p-55},
    {0x1.6e5e1385cf5f5p-1, -0x1.dfaa72a792e05p-56},
    {0x1.6fe1b29daf662p-1, -0x1.00df34dad07f3p-57},
    {0x1.7166689d41efp-1, -0x1.f44ffce65ed2bp-55},
    {0x1.72ec377526485p-1, -0x1.f7df9b679b4c9p-55},
    {0x1.74732119e4083p-1, 0x1.8aa07cee146f4p-64},
    {0x1.75fb2783f5a94p-1, -0x1.97854d6264dap-56},
    {0x1.77844cafd348cp-1, 0x1.004393bf9e111p-55},
    {0x1.790e929dfd876p-1, 0x1.b5ddf9db4a3d9p-60},
    {0x1.7a99fb53088c1p-1, -0x1.b66e4f0379e91p-57},
    {0x1.7c2688d7a72a7p-1, -0x1.6e5b4e7dffecdp-56},
    {0x1.7db43d38b62cap-1, 0x1.489d3c731da14p-55},
    {0x1.7f431a8747c18p-1, -0x1.0a3e5def00c5p-56},
    {0x1.80d322d8af0f3p-1, -0x1.0a28caf92d96fp-55},
    {0x1.826458468beb6p-1, 0x1.feca6eed1b5d3p-59},
    {0x1.83f6bceed6b93p-1, -0x1.dd6470b323227p-56},
    {0x1.858a52f3ec6d4p-1, 0x1.13a395c85c841p-57},
    {0x1.871f1c7c9ab93p-1, -0x1.b9482098462efp-55},
    {0x1.88b51bb42c5ep-1, 0x1.ad07df07fd3e7p-55},
    {0x1.8a4c52ca75a77p-1, 0x1.4d66e6bea4d61p-55},
    {0x1.8be4c3f3e10f2p-1, 0x1.43f5dfcc2e654p-55},
    {0x1.8d7e71697c09dp-1, 0x1.a534b38728d4ap-60},
    {0x1.8f195d6903fe2p-1, 0x1.9e982d3b396ecp-55},
    {0x1.90b58a34f3665p-1, 0x1.1b5a65f331655p-55},
    {0x1.9252fa148f1cdp-1, -0x1.8c1db5a2e012bp-55},
    {0x1.93f1af53f3d4ep-1, 0x1.f7f9be615a1d2p-55},
    {0x1.9591ac4423c04p-1, 0x1.380b5287c2212p-56},
    {0x1.9732f33b14612p-1, 0x1.c2d4507fd437ap-57},
    {0x1.98d58693bc8afp-1, 0x1.8e0a4803949b6p-55},
    {0x1.9a7968ae22917p-1, 0x1.e1030beb4a0ddp-57},
    {0x1.9c1e9bef6aa7p-1, -0x1.8ba279dcc68c9p-58},
    {0x1.9dc522c1e56b5p-1, -0x1.ee4c9de1be6b1p-59},
    {0x1.9f6cff951eaacp-1, -0x1.8a9962deb206dp-57},
    {0x1.a11634ddec4f5p-1, -0x1.d608cffd6a6dfp-56},
    {0x1.a2c0c5167d83fp-1, 0x1.7ccc13e1d3543p-56},
    {0x1.a46cb2be6a0b2p-1, -0x1.29a64ecb1df2ep-56},
    {0x1.a61a005ac1c91p-1, -0x1.5f340c6135e2dp-58},
    {0x1.a7c8b0761c83p-1, 0x1.81609fd9f79a2p-55},
    {0x1.a978c5a0a9d3fp-1, -0x1.f3d5e60261c68p-58},
    {0x1.ab2a427041578p-1, 0x1.47f6dc014a039p-57},
    {0x1.acdd2980730cap-1, -0x1.ade5071a78403p-55},
    {0x1.ae917d7297efbp-1, 0x1.1313c8e129b98p-55},
    {0x1.b04740ede2ce7p-1, -0x1.50f642e75b1ddp-56},
    {0x1.b1fe769f7154ep-1, 0x1.32aa55fd9947dp-56},
    {0x1.b3b7213a5d55fp-1, -0x1.092a74df69c94p-55},
    {0x1.b5714377ce4f1p-1, 0x1.774574ac96ebdp-55},
    {0x1.b72ce0170b295p-1, -0x1.287d3f922b594p-56},
    {0x1.b8e9f9dd8c374p-1, -0x1.33dbd3fadfaccp-55},
    {0x1.baa893970d724p-1, 0x1.1f66d82d0fbbep-56},
    {0x1.bc68b015a0f73p-1, -0x1.b0ad35e160fecp-56},
    {0x1.be2a5231c1c38p-1, 0x1.b7e3d550f98b9p-57},
    {0x1.bfed7cca66b49p-1, 0x1.8d237cd4d9245p-55},
    {0x1.c1b232c515c96p-1, 0x1.3d96b41e102e1p-56},
    {0x1.c378770df7a83p-1, 0x1.fbf85ebbfbbacp-56},
    {0x1.c5404c97eb695p-1, 0x1.20264e446d767p-56},
    {0x1.c709b65c9aa7bp-1, 0x1.93ec21dbe5824p-55},
    {0x1.c8d4b75c8dd8fp-1, 0x1.daa569960356fp-55},
    {0x1.caa1529f40ed9p-1, 0x1.a813846064b9p-55},
    {0x1.cc6f8b33383adp-1, 0x1.db0c6d8bd8553p-55},
    {0x1.ce3f642e15af6p-1, -0x1.98cfacf28c6b2p-55},
    {0x1.d010e0acae53bp-1, -0x1.9435ddd5f369p-57},
    {0x1.d1e403d320183p-1, -0x1.da728ea998b0dp-55},
    {0x1.d3b8d0cce7f13p-1, -0x1.5d22cb763b271p-56},
    {0x1.d58f4accf8435p-1, 0x1.c2d4fce764957p-57},
    {0x1.d767750dcfa0ap-1, -0x1.f53995467cac9p-55},
    {0x1.d94152d18fd82p-1, 0x1.e7e2d96921a81p-56},
    {0x1.db1ce7621559cp-1, 0x1.1ad99174a152ep-55},
    {0x1.dcfa36110eeecp-1, -0x1.f3cf665127fd2p-57},
    {0x1.ded9423815c94p-1, -0x1.66f544517859ap-55},
    {0x1.e0ba0f38c5ebdp-1, 0x1.ca5961b489a27p-55},
    {0x1.e29ca07cd6eadp-1, -0x1.d7eddae1b7b11p-56},
    {0x1.e480f97635083p-1, -0x1.e80a8d4caa22ap-56},
    {0x1.e6671d9f1aaccp-1, 0x1.c4f428e8316a9p-55},
    {0x1.e84f107a2a3f4p-1, 0x1.a7a85f2f69506p-56},
    {0x1.ea38d592885bp-1, 0x1.59fbbd407c0dep-56},
    {0x1.ec24707bf6687p-1, 0x1.8cb6d1fadd1dap-55},
    {0x1.ee11e4d2ed989p-1, -0x1.dc0bb051b13e6p-55},
    {0x1.f001363cba44dp-1, 0x1.54d319e74ff0ap-57},
    {0x1.f1f2686797b65p-1, -0x1.9532423fa3d2ap-55},
    {0x1.f3e57f0acc544p-1, 0x1.59d2c7bcfec07p-55},
    {0x1.f5da7de6c63d8p-1, -0x1.254c6e908904ap-55},
    {0x1.f7d168c5384cfp-1, 0x1.8ccb7f473760dp-57},
    {0x1.f9ca4379378cbp-1, -0x1.a34aa1d5b82a7p-55},
    {0x1.fbc511df5917fp-1, 0x1.4e6ef3dde2f07p-55},
    {0x1.fdc1d7ddd06f6p-1, 0x1.1cfb7f70ee0efp-55},
    {0x1.ffc099648e404p-1, 0x1.f1945ff358e2p-56}
};

// 2^e, for -1022 <= e <= 1023.
double Pow2(int e) { return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52); }

// ---------------------------------------------------------------------------
// Double-double arithmetic: a value is hi + lo. The products are Dekker's,
// exact without a fused multiply-add.

struct DD {
    double hi;
    double lo;
};

// Exact when |a| >= |b| or a == 0.
DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Exact for any a, b.
DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Exact unless the error term underflows.
DD TwoProduct(double a, double b) {
    constexpr double kSplit = 0x1p27 + 1;  // Veltkamp's splitter for 53 bits
    const double p = a * b;
    const double ca = kSplit * a;
    const double cb = kSplit * b;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// Relative error below 16 u^2 for normalized operands.
DD Divide(DD a, DD b) {
    const double qh = a.hi / b.hi;
    const DD p = TwoProduct(qh, b.hi);
    const double r = (((a.hi - p.hi) - p.lo) + a.lo) - qh * b.lo;
    return FastTwoSum(qh, r / b.hi);
}

// ---------------------------------------------------------------------------
// Reduction by pi/2 in integer arithmetic.

// For x = m 2^e (m < 2^53, 32 F + 64 + e > 0) writes y = x 2/pi modulo 2 in
// fixed point: y[F] is the integer part, 0 or 1, and y[F - 1] .. y[0] the
// fraction, leading word first. y is below the true value by less than
// 1.001 units of its last place. Words of 2/pi that would only add even
// integers are skipped, so the cost does not grow with the exponent.
template <int F>
void ReduceByHalfPi(uint64_t m, int e, uint32_t (&y)[F + 1]) {
    const int first = e >= 33 ? (e - 33) / 32 + 1 : 0;
    // Enough words that the product carries 32 F + 64 fraction bits: the
    // words left out then weigh less than 2^-(32 F + 11).
    const int end = (32 * F + 64 + e + 31) / 32;
    const int n = end - first;  // at most F + 3
    uint32_t p[F + 8] = {};     // m times the words, least significant first
    const uint32_t m0 = static_cast<uint32_t>(m);
    const uint32_t m1 = static_cast<uint32_t>(m >> 32);
    uint64_t carry = 0;
    for (int j = 0; j < n; ++j) {
        const uint64_t t = uint64_t{kTwoOverPi[end - 1 - j]} * m0 + carry;
        p[j] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    p[n] = static_cast<uint32_t>(carry);
    carry = 0;
    for (int j = 0; j < n; ++j) {
        const uint64_t t = uint64_t{kTwoOverPi[end - 1 - j]} * m1 + p[j + 1] + carry;
        p[j + 1] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    p[n + 1] = static_cast<uint32_t>(carry);
    // The product has 32 end - e fraction bits; keep the leading 32 F.
    const int shift = 32 * end - e - 32 * F;  // at least 64
    const int word = shift / 32;
    const int bit = shift % 32;
    for (int j = 0; j <= F; ++j) {
        const uint64_t pair = (uint64_t{p[word + j + 1]} << 32) | p[word + j];
        y[j] = static_cast<uint32_t>(pair >> bit);
    }
    y[F] &= 1;
}

struct Binary {
    uint64_t m;  // |x| = m 2^e
    int e;
};

Binary Decompose(double ax) {  // ax normal and positive
    const uint64_t bits = std::bit_cast<uint64_t>(ax);
    return {(bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52),
            static_cast<int>(bits >> 52) - 1075};
}

constexpr double kTiny = 0x1p-27;  // below it tan(x) rounds to x: tan x - x < x^3/2 < ulp(x)/4
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;  // kHalfPi1 / 2, just below pi/4
constexpr double kCodyWaiteEnd = 2.356;              // below 3 pi/4

double QuietNaN() { return std::numeric_limits<double>::quiet_NaN(); }

// ---------------------------------------------------------------------------
// The fast stage.
//
// Error bound, u = 2^-53. tan b = b + C with C = b^3 (1/3 + 2/15 b^2 +
// 17/315 b^4 + 62/2835 b^6), the series cut where it weighs < 2^-85 C; C is
// summed in double with a relative error < 5u, and the rest of tan b is
// exact to 2^-103. That error in tan b changes tan(a + b) by at most
// 2.004 |dC| (1 + T^2 <= 2, 1 - T t >= 1 - 2^-10) and cot(a + b) by at most
// 2.004 |dC| cot^2; hence the absolute term 12.1 u |C| (cot^2). Every other
// error is relative to the result: table 2^-104.9, t 2^-101.9, T + t 2^-101.7
// (no cancellation: for i >= 1, tan a >= 2 |tan b|), 1 - T t 2^-104,
// division 2^-102, sum below 2^-100, taken as 2^-98; the reduction adds
// 1.6 times its relative error in r (2r / sin 2r <= pi/2): 2^-104 for
// Cody-Waite, 2^-101 + 1.01 2^(z - 127) for Payne-Hanek, where z is the count
// of leading zeros of the 128-bit fraction. The bound is used with a 5%
// margin, which also covers its own rounding.

bool Fast(double x, double* result) {
    const double ax = x < 0 ? -x : x;
    if (!(ax < std::numeric_limits<double>::infinity())) {
        *result = QuietNaN();
        return true;
    }
    if (ax < kTiny) {
        *result = x;
        return true;
    }

    DD r;
    bool odd;          // k odd: the result is -1/tan(r)
    bool negative_r;   // r < 0
    double reduction;  // relative error bound of r
    if (ax <= kQuarterPi) {
        r = {ax, 0.0};
        odd = false;
        negative_r = false;
        reduction = 0.0;
    } else if (ax < kCodyWaiteEnd) {
        // ax - kHalfPi1 is exact (Sterbenz); |r| >= 2^-54 since no double is
        // nearer to pi/2, so the 2^-163 left out of pi/2 is 2^-109 of r.
        const DD s = TwoSum(ax - kHalfPi1, -kHalfPi2);
        r = FastTwoSum(s.hi, s.lo - kHalfPi3);
        odd = true;
        negative_r = r.hi < 0;
        if (negative_r) r = {-r.hi, -r.lo};
        reduction = 0x1p-104;
    } else {
        const Binary b = Decompose(ax);
        uint32_t y[5];
        ReduceByHalfPi<4>(b.m, b.e, y);
        odd = (y[4] & 1) != 0;
        uint64_t hi = (uint64_t{y[3]} << 32) | y[2];
        uint64_t lo = (uint64_t{y[1]} << 32) | y[0];
        negative_r = (hi >> 63) != 0;
        if (negative_r) {  // fraction >= 1/2: k is one more, |r| from 1 - fraction
            hi = ~hi;
            lo = ~lo + 1;
            if (lo == 0) hi += 1;
            odd = !odd;
        }
        if (hi == 0 && lo == 0) return false;
        int zeros;
        if (hi == 0) {
            zeros = 64 + std::countl_zero(lo);
            hi = lo << (zeros - 64);
            lo = 0;
        } else {
            zeros = std::countl_zero(hi);
            if (zeros != 0) {
                hi = (hi << zeros) | (lo >> (64 - zeros));
                lo <<= zeros;
            }
        }
        const double lead = static_cast<double>(static_cast<int64_t>(hi >> 11)) * Pow2(-53 - zeros);
        const double next =
            static_cast<double>(static_cast<int64_t>(((hi & 0x7ff) << 42) | (lo >> 22))) *
            Pow2(-106 - zeros);
        const DD f = FastTwoSum(lead, next);
        DD p = TwoProduct(f.hi, kHalfPi1);
        p.lo += f.hi * kHalfPi2 + f.lo * kHalfPi1;
        r = FastTwoSum(p.hi, p.lo);
        reduction = 0x1p-101 + 1.01 * Pow2(zeros - 127);
    }

    // r = a + b, a = i/512; r.hi - a is exact (Sterbenz, or a = 0).
    const int i = static_cast<int>(r.hi * 512 + 0.5);
    const DD b = TwoSum(r.hi - i * 0x1p-9, r.lo);

    // t = tan b = b + C + b.lo b^2 (the last term from tan' = 1 + tan^2).
    const double z = b.hi * b.hi;
    const double poly =
        0x1.5555555555555p-2 +
        z * (0x1.1111111111111p-3 + z * (0x1.ba1ba1ba1ba1cp-5 + z * 0x1.664f4882c10fap-6));
    const double c = (b.hi * z) * poly;
    DD t = FastTwoSum(b.hi, c);
    t = FastTwoSum(t.hi, t.lo + (b.lo + b.lo * z));

    const double th = kTanTable[i][0];
    const double tl = kTanTable[i][1];
    DD num = TwoSum(th, t.hi);  // tan a + tan b
    num = FastTwoSum(num.hi, num.lo + (tl + t.lo));
    DD prod = TwoProduct(th, t.hi);  // 1 - tan a tan b
    prod.lo += th * t.lo + tl * t.hi;
    DD den = FastTwoSum(1.0, -prod.hi);
    den = FastTwoSum(den.hi, den.lo - prod.lo);

    const DD q = odd ? Divide(den, num) : Divide(num, den);
    const double ac = c < 0 ? -c : c;
    const double aq = q.hi < 0 ? -q.hi : q.hi;
    const double bound =
        1.05 * (12.1 * kU * ac * (odd ? aq * aq : 1.0) + (0x1p-98 + 1.6 * reduction) * aq);
    // Rounding is monotonic: if both ends of the interval round alike, so
    // does every point inside.
    const double low = q.hi + (q.lo - bound);
    const double high = q.hi + (q.lo + bound);
    if (low != high) return false;
    *result = ((x < 0) != (negative_r != odd)) ? -low : low;
    return true;
}

// ---------------------------------------------------------------------------
// The accurate stage: unsigned fixed point with F fraction words.

template <int F>
struct Fixed {
    uint32_t w[F + 1];  // value = sum of w[j] 2^(32 (j - F)); w[F] is the integer word
};

template <int F>
bool IsZero(const Fixed<F>& a) {
    for (uint32_t v : a.w) {
        if (v != 0) return false;
    }
    return true;
}

// Index of the leading one bit, -1 for zero: a >= 2^(index - 32 F).
template <int F>
int LeadingBit(const Fixed<F>& a) {
    for (int j = F; j >= 0; --j) {
        if (a.w[j] != 0) return 32 * j + 31 - std::countl_zero(a.w[j]);
    }
    return -1;
}

template <int F>
void Add(Fixed<F>& a, const Fixed<F>& b) {
    uint64_t carry = 0;
    for (int j = 0; j <= F; ++j) {
        const uint64_t s = uint64_t{a.w[j]} + b.w[j] + carry;
        a.w[j] = static_cast<uint32_t>(s);
        carry = s >> 32;
    }
}

template <int F>
void Subtract(Fixed<F>& a, const Fixed<F>& b) {  // a >= b
    uint64_t borrow = 0;
    for (int j = 0; j <= F; ++j) {
        const uint64_t d = uint64_t{a.w[j]} - b.w[j] - borrow;
        a.w[j] = static_cast<uint32_t>(d);
        borrow = (d >> 32) & 1;
    }
}

// Truncated product, low by less than one unit; both below 2^16.
template <int F>
Fixed<F> Multiply(const Fixed<F>& a, const Fixed<F>& b) {
    uint32_t p[2 * F + 2] = {};
    for (int i = 0; i <= F; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j <= F; ++j) {
            const uint64_t t = uint64_t{a.w[i]} * b.w[j] + p[i + j] + carry;
            p[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        p[i + F + 1] = static_cast<uint32_t>(carry);
    }
    Fixed<F> result;
    for (int j = 0; j <= F; ++j) result.w[j] = p[j + F];
    return result;
}

// Truncated quotient by a small integer, low by less than one unit.
template <int F>
void DivideBy(Fixed<F>& a, uint32_t d) {
    uint64_t rest = 0;
    for (int j = F; j >= 0; --j) {
        const uint64_t cur = (rest << 32) | a.w[j];
        a.w[j] = static_cast<uint32_t>(cur / d);
        rest = cur % d;
    }
}

template <int F>
constexpr Fixed<F> HalfPi() {  // pi/2 less than one unit low
    Fixed<F> h{};
    h.w[F] = 1;
    for (int j = 0; j < F; ++j) h.w[F - 1 - j] = kHalfPiFraction[j];
    return h;
}

struct Outcome {
    double value;  // tan(ax), rounded to nearest
    bool decided;  // false: the error bound straddles a midpoint
};

// Error bound, in units of 2^-32F: the fraction of x 2/pi is within 1.001,
// r = fraction * pi/2 within 3.1, r^2 within 6. Each series term is off by
// at most 2.5 (the multiplication and division truncate, and the term ratio
// r^2 / (2n (2n + 1)) < 0.11 damps what came before); there are fewer than
// 12.5 (F + 1) terms. So sin r and cos r are both within 2^12 units, and
// their quotient q within 2^(15 - L) q, L the lower leading-bit index of the
// two.
template <int F>
Outcome Accurate(double ax) {
    const Binary b = Decompose(ax);
    uint32_t y[F + 1];
    ReduceByHalfPi<F>(b.m, b.e, y);
    bool odd = (y[F] & 1) != 0;
    Fixed<F> f{};
    for (int j = 0; j < F; ++j) f.w[j] = y[j];
    const bool negative_r = (y[F - 1] >> 31) != 0;
    if (negative_r) {  // 1 - fraction
        uint64_t borrow = 0;
        for (int j = 0; j < F; ++j) {
            const uint64_t d = uint64_t{0} - f.w[j] - borrow;
            f.w[j] = static_cast<uint32_t>(d);
            borrow = (d >> 32) & 1;
        }
        odd = !odd;
    }
    const Fixed<F> r = Multiply(f, HalfPi<F>());
    const Fixed<F> r2 = Multiply(r, r);

    Fixed<F> sine = r;
    Fixed<F> term = r;
    for (uint32_t n = 1;; ++n) {
        term = Multiply(term, r2);
        DivideBy(term, (2 * n) * (2 * n + 1));
        if (IsZero(term)) break;
        if (n % 2 == 1) {
            Subtract(sine, term);
        } else {
            Add(sine, term);
        }
    }
    Fixed<F> cosine{};
    cosine.w[F] = 1;
    term = cosine;
    for (uint32_t n = 1;; ++n) {
        term = Multiply(term, r2);
        DivideBy(term, (2 * n - 1) * (2 * n));
        if (IsZero(term)) break;
        if (n % 2 == 1) {
            Subtract(cosine, term);
        } else {
            Add(cosine, term);
        }
    }

    const Fixed<F>& num = odd ? cosine : sine;
    const Fixed<F>& den = odd ? sine : cosine;
    const int num_bit = LeadingBit(num);
    const int den_bit = LeadingBit(den);
    if (num_bit < 0 || den_bit < 0) return {0.0, false};
    const int good = (num_bit < den_bit ? num_bit : den_bit) - 15;  // correct bits of q

    // Long division, one bit at a time, both operands normalized to the top
    // of F + 1 words, one word of headroom.
    constexpr int kTop = 32 * (F + 1) - 1;
    uint32_t a[F + 2] = {};
    uint32_t d[F + 2] = {};
    auto load = [](uint32_t (&dst)[F + 2], const Fixed<F>& src, int shift) {
        const int word = shift / 32;
        const int bit = shift % 32;
        for (int j = F + 1; j >= 0; --j) {
            const int k = j - word;
            const uint64_t high = (k >= 0 && k <= F) ? src.w[k] : 0;
            const uint64_t low = (k - 1 >= 0 && k - 1 <= F) ? src.w[k - 1] : 0;
            dst[j] = static_cast<uint32_t>(((high << 32 | low) << bit) >> 32);
        }
    };
    load(a, num, kTop - num_bit);
    load(d, den, kTop - den_bit);
    int exponent = num_bit - den_bit;  // q in [2^exponent, 2^(exponent + 1))
    auto less = [](const uint32_t (&u)[F + 2], const uint32_t (&v)[F + 2]) {
        for (int j = F + 1; j >= 0; --j) {
            if (u[j] != v[j]) return u[j] < v[j];
        }
        return false;
    };
    auto double_it = [](uint32_t (&u)[F + 2]) {
        for (int j = F + 1; j > 0; --j) u[j] = (u[j] << 1) | (u[j - 1] >> 31);
        u[0] <<= 1;
    };
    if (less(a, d)) {
        double_it(a);
        exponent -= 1;
    }
    constexpr int kBits = 32 * F;  // quotient bits
    uint32_t q[F] = {};
    for (int j = kBits - 1; j >= 0; --j) {
        if (!less(a, d)) {
            uint64_t borrow = 0;
            for (int k = 0; k <= F + 1; ++k) {
                const uint64_t diff = uint64_t{a[k]} - d[k] - borrow;
                a[k] = static_cast<uint32_t>(diff);
                borrow = (diff >> 32) & 1;
            }
            q[j / 32] |= uint32_t{1} << (j % 32);
        }
        double_it(a);
    }
    auto bit_of = [&q](int j) { return (q[j / 32] >> (j % 32)) & 1; };

    // q (with its leading bit at kBits - 1) is within 2^(kBits - good + 1)
    // units, so the bits below the rounding bit from kBits - good + 2 up
    // decide unless they all differ from it.
    uint64_t mantissa = 0;
    for (int j = kBits - 1; j >= kBits - 53; --j) mantissa = (mantissa << 1) | bit_of(j);
    const uint32_t round = bit_of(kBits - 54);
    bool decided = false;
    for (int j = kBits - 55; j >= kBits - good + 2; --j) {
        if (bit_of(j) == round) {
            decided = true;
            break;
        }
    }
    mantissa += round;
    const double value = static_cast<double>(static_cast<int64_t>(mantissa)) * Pow2(exponent - 52);
    return {negative_r != odd ? -value : value, decided};
}

}  // namespace

namespace tangent_detail {

bool TangentFast(double x, double* result) { return Fast(x, result); }

double TangentAccurate(double x) {
    const double ax = x < 0 ? -x : x;
    if (!(ax < std::numeric_limits<double>::infinity())) return QuietNaN();
    if (ax < kTiny) return x;
    Outcome o = Accurate<8>(ax);
    if (!o.decided) o = Accurate<32>(ax);
    return x < 0 ? -o.value : o.value;
}

}  // namespace tangent_detail

double Tangent(double x) {
    const ModelFpEnvironment environment(x);
    double y;
    if (Fast(x, &y)) return y;
    return tangent_detail::TangentAccurate(x);
}

}  // namespace viewing
