# Points split by Dask over worker processes: dask.array.map_blocks with
# viewing.project_points on a two-process LocalCluster gives the bits of one
# call on the whole array (each block reaches its worker pickled).

import functools
import os

import numpy as np
import pytest

import viewing
from conftest import assert_same_bits

da = pytest.importorskip("dask.array", reason="the Dask test needs dask (Debian: python3-dask)")
distributed = pytest.importorskip("distributed", reason="the Dask test needs distributed (Debian: python3-distributed)")
# Debian's tornado warns about the way distributed starts its event loop.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


@pytest.fixture(scope="module")
def client():
    # Ports chosen by the system, no dashboard: nothing here can collide with
    # another run on the same machine.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, scheduler_port=0, worker_dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def test_map_blocks_on_two_worker_processes_gives_the_bits_of_one_call(client):
    rng = np.random.default_rng(21)
    points = rng.uniform(-50, 50, (200_003, 3)).astype(np.float32)
    points[::9] *= np.float32(2.0) ** rng.integers(-120, 100, (len(points[::9]), 1)).astype(np.float32)
    points[::13, 2] = 0
    points[::17, 0] = np.nan
    m = viewing.view_matrix((-7.25, 12, 40), (0, 0, 0))
    expected = viewing.project_points(m, points, 90, 1920, 1080)

    blocks = da.from_array(points, chunks=(30_001, 3))  # blocks that are no whole number of the batch's
    screen = da.map_blocks(functools.partial(viewing.project_points, m), blocks, fov=90, width=1920, height=1080,
                           chunks=(blocks.chunks[0], (2,)), dtype=np.float32)
    got = client.compute(screen).result()
    workers = set(client.run(os.getpid).values())
    assert len(workers) == 2 and os.getpid() not in workers
    assert_same_bits(got, expected)
