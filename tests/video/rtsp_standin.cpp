// A small RTSP server on loopback for the player's tests: a live 320×240
// H.264 picture at rtsp://127.0.0.1:PORT/live and a stream with sound only at
// /sound. Prints "PORT <n>" once it listens; runs until it is killed.
#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

#include <cstdio>

namespace {

void mount(GstRTSPMountPoints *mounts, const char *path, const char *launch)
{
    GstRTSPMediaFactory *factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, launch);
    gst_rtsp_media_factory_set_shared(factory, TRUE);
    gst_rtsp_mount_points_add_factory(mounts, path, factory);
}

} // namespace

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    GstRTSPServer *server = gst_rtsp_server_new();
    gst_rtsp_server_set_address(server, "127.0.0.1");
    gst_rtsp_server_set_service(server, "0");
    GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(server);
    mount(mounts, "/live",
          "( videotestsrc is-live=true pattern=smpte ! video/x-raw,width=320,height=240,"
          "framerate=25/1 ! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 ! "
          "rtph264pay name=pay0 pt=96 config-interval=1 )");
    mount(mounts, "/sound",
          "( audiotestsrc is-live=true ! audioconvert ! audio/x-raw,rate=8000,channels=1 ! "
          "rtpL16pay name=pay0 pt=96 )");
    g_object_unref(mounts);
    if (gst_rtsp_server_attach(server, nullptr) == 0) {
        std::fprintf(stderr, "rtsp_standin: cannot listen\n");
        return 1;
    }
    std::printf("PORT %d\n", gst_rtsp_server_get_bound_port(server));
    std::fflush(stdout);
    g_main_loop_run(loop);
    return 0;
}
